#include "app/PathEdit.h"
#include <QCompleter>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMenu>

namespace vandrel {

PathEdit::PathEdit(QWidget* parent, Names names, QString chooser)
    : QLineEdit(parent), names_(names), chooser_(std::move(chooser)) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        typed_ = text;
        completeNames();
    });
}

// The completion is offered in the edit itself, selected after what was typed: a list that
// opened under the edit would take the keys that are still being typed. Right or End takes
// it; Enter takes what was typed.
void PathEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && hasSelectedText() && text() != typed_ && text().startsWith(typed_) &&
        selectionStart() == typed_.size())
        setText(typed_);
    QLineEdit::keyPressEvent(event);
}

void PathEdit::focusInEvent(QFocusEvent* event) {
    completeNames();
    QLineEdit::focusInEvent(event);
}

void PathEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(QCoreApplication::translate("vandrel::PathEdit", "Browse..."), this,
                    &PathEdit::browse);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void PathEdit::completeNames() {
    if (!model_) {
        auto* completer = new QCompleter(this);
        model_ = new QFileSystemModel(completer);
        const QDir::Filters shown = names_ == Names::Folders ? QDir::AllDirs : QDir::AllEntries;
        model_->setFilter(shown | QDir::NoDotAndDotDot | QDir::Drives);
        model_->setRootPath(QString());
        completer->setModel(model_);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        setCompleter(completer);
    }
    if (QDir::isAbsolutePath(text())) model_->index(QFileInfo(text()).path());
}

void PathEdit::browse() {
    // Where the edit's path is, when it names one here.
    const QFileInfo at(text());
    QString folder = at.isDir() ? at.absoluteFilePath() : at.absolutePath();
    if (!at.isAbsolute() || !QFileInfo(folder).isDir()) folder = QDir::homePath();

    auto* chooser = new QFileDialog(this, chooser_, folder);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    if (names_ == Names::Folders) {
        chooser->setFileMode(QFileDialog::Directory);
        chooser->setOption(QFileDialog::ShowDirsOnly);
    } else {
        chooser->setFileMode(QFileDialog::ExistingFile);
        if (at.isFile()) chooser->selectFile(at.absoluteFilePath());
    }
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) {
        // The files go into a chosen folder, not beside it.
        setText(names_ == Names::Folders && !path.endsWith(u'/') ? path + u'/' : path);
        setFocus();
    });
    // Window-modal, and nothing waits for it.
    chooser->open();
}

} // namespace vandrel
