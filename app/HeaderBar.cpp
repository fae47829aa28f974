/*
 * Provides the clickable, resizable column titles and enforces a minimum width for each section.
 * Qt reports every width change through sectionResized, whether it came from the user or from
 * code; onResized filters these, and applying_ marks the ones that setWidths causes itself. Only
 * accepted user changes go out as sectionResize.
 */
#include "app/HeaderBar.h"
#include <QStandardItemModel>
#include <algorithm>

namespace vandrel {

namespace {

// The columns' titles, where lupdate finds them.
constexpr std::array<const char*, kSections> kTitles{
    QT_TRANSLATE_NOOP("vandrel::HeaderBar", "hostname"),
    QT_TRANSLATE_NOOP("vandrel::HeaderBar", "map"),
    QT_TRANSLATE_NOOP("vandrel::HeaderBar", "type"),
    QT_TRANSLATE_NOOP("vandrel::HeaderBar", "load"),
    QT_TRANSLATE_NOOP("vandrel::HeaderBar", "IP"),
    QT_TRANSLATE_NOOP("vandrel::HeaderBar", "ping")};

// The titles are repeated above for the translation tools; this check stops the build if they and
// kColumns fall out of step.
constexpr bool titlesAreTheColumns() {
    for (size_t k = 0; k < kColumns.size(); ++k)
        if (kColumns[k].title != kTitles[k]) return false;
    return true;
}
static_assert(titlesAreTheColumns());

} // namespace

HeaderBar::HeaderBar(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), model_(new QStandardItemModel(0, kSections, this)) {
    QStringList titles;
    for (const char* title : kTitles)
        titles << tr(title);
    model_->setHorizontalHeaderLabels(titles);
    setModel(model_);
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Qt has a single minimum for the whole header, so it gets the smallest one. The larger
    // minimums of other sections are enforced in setWidths and onResized.
    setMinimumSectionSize(*std::min_element(kMinWidths.begin(), kMinWidths.end()));
    setMaximumSectionSize(kMaxSectionWidth);
    setFocusPolicy(Qt::NoFocus);
    // Set before the signals are connected, so the initial layout reaches no handler.
    setWidths(kLayoutWidths);
    connect(this, &QHeaderView::sectionClicked, this, &HeaderBar::sectionClick);
    connect(this, &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) { onResized(section, newSize); });
}

std::array<int, kSections> HeaderBar::widths() const {
    std::array<int, kSections> w{};
    for (int k = 0; k < kSections; ++k)
        w[size_t(k)] = sectionSize(k);
    return w;
}

std::array<int, kSections> HeaderBar::setWidths(const std::array<int, kSections>& widths) {
    // resizeSection emits its signal before it returns, so the flag has to be up for the whole
    // loop.
    applying_ = true;
    for (int k = 0; k < kSections; ++k)
        resizeSection(k, std::max(widths[size_t(k)], kMinWidths[size_t(k)]));
    applying_ = false;
    return this->widths();
}

void HeaderBar::onResized(int section, int newSize) {
    if (applying_ || section < 0 || section >= kSections) return;
    const int min = kMinWidths[size_t(section)];
    if (newSize < min) {
        // The nested call arrives here again with the permitted width and emits sectionResize;
        // returning afterwards keeps the change from being reported twice.
        resizeSection(section, min); // reports again, with the minimum
        return;
    }
    emit sectionResize(section);
}

} // namespace vandrel
