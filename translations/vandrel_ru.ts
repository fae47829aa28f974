<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>vandrel::AboutDialog</name>
    <message>
        <source>Programming: </source>
        <translation>Программирование: </translation>
    </message>
    <message>
        <source>Vandrel contributors</source>
        <translation>участники проекта Vandrel</translation>
    </message>
    <message>
        <source>Design:</source>
        <translation>Оформление:</translation>
    </message>
    <message>
        <source>Thanx to:</source>
        <translation>Спасибо:</translation>
    </message>
    <message>
        <source>the Need For Kill community</source>
        <translation>сообществу Need For Kill</translation>
    </message>
    <message>
        <source>everyone who runs a game server</source>
        <translation>всем, кто держит игровые серверы</translation>
    </message>
    <message>
        <source>everyone who reports a fault</source>
        <translation>всем, кто сообщает об ошибках</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>server browser for Need For Kill</source>
        <translation>браузер серверов Need For Kill</translation>
    </message>
</context>
<context>
    <name>vandrel::Caption</name>
    <message numerus="yes">
        <source>%n servers</source>
        <translation>
            <numerusform>%n сервер</numerusform>
            <numerusform>%n сервера</numerusform>
            <numerusform>%n серверов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n players</source>
        <translation>
            <numerusform>%n игрок</numerusform>
            <numerusform>%n игрока</numerusform>
            <numerusform>%n игроков</numerusform>
        </translation>
    </message>
    <message>
        <source>NFK Vandrel - %1 / %2.</source>
        <translation>NFK Vandrel - %1 / %2.</translation>
    </message>
</context>
<context>
    <name>vandrel::FavouritesPage</name>
    <message>
        <source>never</source>
        <translation>никогда</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Last seen</source>
        <translation>Последний раз</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>vandrel::HeaderBar</name>
    <message>
        <source>hostname</source>
        <translation>сервер</translation>
    </message>
    <message>
        <source>map</source>
        <translation>карта</translation>
    </message>
    <message>
        <source>type</source>
        <translation>тип</translation>
    </message>
    <message>
        <source>load</source>
        <translation>игроки</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>ping</source>
        <translation>пинг</translation>
    </message>
</context>
<context>
    <name>vandrel::Launch</name>
    <message>
        <source>NFK was not found at %1</source>
        <translation>NFK не найден по пути %1</translation>
    </message>
    <message>
        <source>IP address:</source>
        <translation>IP-адрес:</translation>
    </message>
    <message>
        <source>NFK is already running</source>
        <translation>NFK уже запущен</translation>
    </message>
    <message>
        <source>NFK is not set: choose the game in %1, tab &quot;%2&quot;</source>
        <translation>NFK не указан: выберите игру в %1, вкладка «%2»</translation>
    </message>
    <message>
        <source>Cannot write the spectator script %1: %2</source>
        <translation>Не удаётся записать сценарий зрителя %1: %2</translation>
    </message>
</context>
<context>
    <name>vandrel::Lifecycle</name>
    <message>
        <source>The settings of this session were not saved to %1: %2.</source>
        <translation>Настройки этого сеанса не сохранены в %1: %2.</translation>
    </message>
    <message>
        <source>(no settings file)</source>
        <translation>(нет файла настроек)</translation>
    </message>
</context>
<context>
    <name>vandrel::LogOutputs</name>
    <message>
        <source>Wine cannot map %1: the server log and the web script are not written</source>
        <translation>Wine не может сопоставить путь %1: журнал серверов и веб-сценарий не записываются</translation>
    </message>
    <message>
        <source>Other users can write in %1: the server log and the web script follow no link of theirs there</source>
        <translation>Другие пользователи могут записывать в %1: журнал серверов и веб-сценарий не переходят по их ссылкам в этой папке</translation>
    </message>
</context>
<context>
    <name>vandrel::MainWindow</name>
    <message>
        <source>Show message</source>
        <translation>Уведомлять</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключиться</translation>
    </message>
    <message>
        <source>Connect as spect</source>
        <translation>Подключиться зрителем</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Favourite</source>
        <translation>В избранном</translation>
    </message>
</context>
<context>
    <name>vandrel::NewServerNotice</name>
    <message>
        <source>Server detected</source>
        <translation>Найден сервер</translation>
    </message>
</context>
<context>
    <name>vandrel::PathEdit</name>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
</context>
<context>
    <name>vandrel::PlayingNotice</name>
    <message numerus="yes">
        <source>%1 (and %n more)</source>
        <translation>
            <numerusform>%1 (и ещё %n)</numerusform>
            <numerusform>%1 (и ещё %n)</numerusform>
            <numerusform>%1 (и ещё %n)</numerusform>
        </translation>
    </message>
    <message>
        <source>People are playing</source>
        <translation>Люди играют</translation>
    </message>
</context>
<context>
    <name>vandrel::ServerTable</name>
    <message>
        <source>No servers</source>
        <translation>Нет серверов</translation>
    </message>
</context>
<context>
    <name>vandrel::SessionView</name>
    <message>
        <source>Revodu Version: %1</source>
        <translation>Версия Revodu: %1</translation>
    </message>
    <message>
        <source>IP address:</source>
        <translation>IP-адрес:</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Ошибка %1: %2</translation>
    </message>
    <message>
        <source>the master refused the connection</source>
        <translation>мастер-сервер отклонил соединение</translation>
    </message>
    <message>
        <source>no answer from the master</source>
        <translation>мастер-сервер не отвечает</translation>
    </message>
    <message>
        <source>the master&apos;s name is unknown</source>
        <translation>имя мастер-сервера неизвестно</translation>
    </message>
    <message>
        <source>the master&apos;s host is unreachable</source>
        <translation>узел мастер-сервера недоступен</translation>
    </message>
    <message>
        <source>the master&apos;s network is unreachable</source>
        <translation>сеть мастер-сервера недоступна</translation>
    </message>
    <message>
        <source>the system does not allow the connection</source>
        <translation>система не разрешает соединение</translation>
    </message>
    <message>
        <source>the connection to the master failed</source>
        <translation>не удалось соединиться с мастер-сервером</translation>
    </message>
    <message>
        <source>Cannot use %1 port %2: %3</source>
        <translation>Не удаётся занять порт %1 %2: %3</translation>
    </message>
    <message>
        <source>Disconnected from ROREdedir</source>
        <translation>Соединение с ROREdedir разорвано</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Нет соединения</translation>
    </message>
    <message>
        <source>Connecting... №%1</source>
        <translation>Подключение... №%1</translation>
    </message>
    <message>
        <source>Debug is active</source>
        <translation>Отладка включена</translation>
    </message>
</context>
<context>
    <name>vandrel::SetupActions</name>
    <message>
        <source>Wine cannot map %1</source>
        <translation>Wine не может сопоставить путь %1</translation>
    </message>
    <message>
        <source>No file at %1</source>
        <translation>Нет файла %1</translation>
    </message>
</context>
<context>
    <name>vandrel::SetupDialog</name>
    <message>
        <source>Setup</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <source>Fight</source>
        <translation>Бой</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Прочее</translation>
    </message>
    <message>
        <source>NFK exe file:</source>
        <translation>Файл NFK:</translation>
    </message>
    <message>
        <source>NFK exe file</source>
        <translation>Файл NFK</translation>
    </message>
    <message>
        <source>e.g. &quot;C:\Games\nfk\nfk.exe&quot;</source>
        <translation>напр. &quot;C:\Games\nfk\nfk.exe&quot;</translation>
    </message>
    <message>
        <source>Command Line:</source>
        <translation>Командная строка:</translation>
    </message>
    <message>
        <source>e.g. &quot;+game Simple02&quot;</source>
        <translation>напр. &quot;+game Simple02&quot;</translation>
    </message>
    <message>
        <source>Output log and script:</source>
        <translation>Журнал и сценарий:</translation>
    </message>
    <message>
        <source>e.g. &quot;C:\Inetpub\wwwroot\&quot;</source>
        <translation>напр. &quot;C:\Inetpub\wwwroot\&quot;</translation>
    </message>
    <message>
        <source>Output log and script</source>
        <translation>Журнал и сценарий</translation>
    </message>
    <message>
        <source>Do not show servers with game type:</source>
        <translation>Не показывать серверы с типом игры:</translation>
    </message>
    <message>
        <source>Deathmatch</source>
        <translation>Все против всех</translation>
    </message>
    <message>
        <source>Team Deathmatch</source>
        <translation>Командный бой</translation>
    </message>
    <message>
        <source>Capture The Flag</source>
        <translation>Захват флага</translation>
    </message>
    <message>
        <source>Rail Arena</source>
        <translation>Рейл-арена</translation>
    </message>
    <message>
        <source>Practice</source>
        <translation>Тренировка</translation>
    </message>
    <message>
        <source>Domination</source>
        <translation>Доминирование</translation>
    </message>
    <message>
        <source>Autorefresh</source>
        <translation>Обновлять</translation>
    </message>
    <message>
        <source>Sec.</source>
        <translation>сек.</translation>
    </message>
    <message>
        <source>Allow Revodu Invite</source>
        <translation>Приглашения Revodu</translation>
    </message>
    <message>
        <source>Coloured letters</source>
        <translation>Цветные буквы</translation>
    </message>
    <message>
        <source>Save logs</source>
        <translation>Вести журнал</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Hide empty servers</source>
        <translation>Скрыть пустые</translation>
    </message>
    <message>
        <source>Hide full servers</source>
        <translation>Скрыть полные</translation>
    </message>
    <message>
        <source>Tell me when people start playing</source>
        <translation>Сообщать, когда начинают играть</translation>
    </message>
    <message>
        <source>Favourites only</source>
        <translation>Только избранные</translation>
    </message>
</context>
<context>
    <name>vandrel::Toolbar</name>
    <message>
        <source>SETUP</source>
        <extracomment>A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower), else the English stays.</extracomment>
        <translation>ОПЦИИ</translation>
    </message>
    <message>
        <source>REFRESH</source>
        <extracomment>A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower), else the English stays.</extracomment>
        <translation>ОБНОВИТЬ</translation>
    </message>
    <message>
        <source>FIGHT</source>
        <extracomment>A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower), else the English stays.</extracomment>
        <translation>В БОЙ</translation>
    </message>
    <message>
        <source>COPY</source>
        <extracomment>A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower), else the English stays.</extracomment>
        <translation>КОПИЯ</translation>
    </message>
    <message>
        <source>ABOUT</source>
        <extracomment>A button picture: at most 58 pixels wide in 12-pixel bold Tahoma (68 drawn narrower), else the English stays.</extracomment>
        <translation>ИНФО</translation>
    </message>
</context>
<context>
    <name>vandrel::WebScriptNotice</name>
    <message>
        <source>The web status script %1 cannot be written; the web page shows what was written last.</source>
        <translation>Веб-сценарий %1 не удаётся записать; веб-страница показывает то, что было записано последним.</translation>
    </message>
</context>
</TS>
