#pragma once
#include <QLineEdit>

class QFileSystemModel;

namespace vandrel {

// A line edit for a path on this system: it completes names from the file system as one types,
// and its context menu offers "Browse..." to choose one.
class PathEdit : public QLineEdit {
  public:
    enum class Names { Files, Folders };
    // `chooser`: the title of the chooser "Browse..." opens.
    PathEdit(QWidget* parent, Names names, QString chooser);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // The file system is read only once the edit is used, not when the dialog is built. The
    // folder being typed in is read ahead, so that a pasted or stored path completes as well.
    void completeNames();
    void browse();

    Names names_;
    QString chooser_;
    QFileSystemModel* model_ = nullptr;
    QString typed_; // the text as the user typed it last, without a completion
};

} // namespace vandrel
