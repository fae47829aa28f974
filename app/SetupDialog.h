#pragma once
#include "app/SetupActions.h"
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vandrel {

class FavouritesKeeper;
class FavouritesPage;
class PeriodSpinBox;

// The Setup dialog fmSetup: the settings' controls on three pages and the favourites on a
// fourth; the filter, hide, colour, auto-refresh, log and notice boxes act at once, the rest
// is taken by OK.
class SetupDialog : public QDialog {
    Q_OBJECT
  public:
    // Loads the controls from the settings; the boxes that this ticks act as if clicked. `taken`
    // runs after each OK has taken the controls' values. `paths` maps a game path in Windows
    // form the way the launch does; `favourites` removes one.
    SetupDialog(QWidget* parent, State& state, ListPort& list, LocalPaths& paths,
                FavouritesKeeper& favourites, std::function<void()> taken = {});

    // The controls of the three pages and of the button panel.
    QTabWidget* tabs;
    QWidget* buttonPanel;
    QWidget* fightPage;
    QWidget* filterPage;
    QWidget* refreshPage;
    QLabel* nfkPathLabel;
    QLineEdit* nfkPathEdit;
    QLabel* nfkPathExample;
    QLabel* cmdLineLabel;
    QLabel* cmdLineExample;
    QLineEdit* cmdLineEdit;
    QLabel* logsDirLabel;
    QLabel* logsDirExample;
    QLineEdit* logsDirEdit;
    QGroupBox* filterGroup;
    QLabel* filterTitle;
    QCheckBox* dmBox;
    QCheckBox* tdmBox;
    QCheckBox* ctfBox;
    QCheckBox* railBox;
    QCheckBox* pracBox;
    QCheckBox* domBox;
    QCheckBox* autorefBox;
    PeriodSpinBox* arefSpin;
    QLabel* arefUnit;
    QCheckBox* allowBox;
    QCheckBox* colorsBox;
    QCheckBox* logsBox;
    QPushButton* okButton;
    // Beside the original controls.
    QCheckBox* hideEmptyBox;
    QCheckBox* hideFullBox;
    QCheckBox* playingBox;
    QCheckBox* playingFavouritesBox;
    FavouritesPage* favouritesPage;

    // Takes the controls' values; a game path Wine is still mapping is judged once its answer
    // is in, and this returns meanwhile.
    void okClick();
    // The close box and Esc: an OK still waiting for Wine takes nothing.
    void reject() override;

  private:
    void formCreate();
    SetupFields fields() const;
    void finishOk(const SetupFields& f);
    std::array<QCheckBox*, 6> filterBoxes() const;

    State& state_;
    SetupActions actions_;
    std::function<void()> taken_;
    unsigned oks_ = 0; // the latest OK; the answer for an earlier one is let go
};

} // namespace vandrel
