; The Windows installer, made by installer.sh with makensis: a per-user install (no
; administrator rights) into the user's own programs folder, a Start menu entry, and an
; entry among the installed programs with its uninstaller. The uninstaller removes what the
; installer put there, file by file (the folder may be one the user chose and keeps other
; things in), and keeps the user's settings key unless asked to remove it: a box on its
; page, or /REMOVESETTINGS with /S.
; Defines from installer.sh: VERSION, VERSION4 (four numbers), FOLDER (the release files),
; LISTS (the folder of files.nsh and unfiles.nsh), ICON, OUTFILE.
Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define PRODUCT "NFK Vandrel"
!define PUBLISHER "The Vandrel developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vandrel"
!define SETTINGS_KEY "Software\Vandrel"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vandrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vandrel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_NODESC
!define MUI_COMPONENTSPAGE_TEXT_TOP "$(KeepSettingsText)"
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString KeepSettingsText ${LANG_ENGLISH} "${PRODUCT} will be removed from your computer. \
Your settings (the game's path, the columns, the favourites) stay in the registry for the next \
install, unless you tick the box."
LangString KeepSettingsText ${LANG_RUSSIAN} "${PRODUCT} будет удалён с компьютера. Ваши \
настройки (путь к игре, столбцы, избранное) останутся в реестре для следующей установки, если \
не отметить этот пункт."
LangString RemoveSettings ${LANG_ENGLISH} "Remove my settings too"
LangString RemoveSettings ${LANG_RUSSIAN} "Удалить и мои настройки"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Vandrel"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${PUBLISHER}"

Section "-Program"
  SetShellVarContext current
  !include "${LISTS}\files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\vandrel.exe" "" "$INSTDIR\vandrel.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vandrel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "-un.Program"
  SetShellVarContext current
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.$(RemoveSettings)" RemoveSettingsSection
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd

; The uninstaller runs from a copy of itself in the temporary folder, which NSIS leaves for the
; next start of Windows (and a user without administrator rights may not even have that): a
; hidden command removes the copy and its folder once the uninstaller has ended.
Function un.onUninstSuccess
  SetOutPath "$TEMP" ; the command's working folder: the copy's own could not be removed
  ExecShell "open" "$SYSDIR\cmd.exe" `/c ping -n 3 127.0.0.1 & del /f /q "$EXEPATH" & rmdir "$EXEDIR"` SW_HIDE
FunctionEnd

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${RemoveSettingsSection}
  ${EndIf}
FunctionEnd
