/*
 * Records drawing calls as commands, with their characters in one shared buffer, and plays them
 * back in order onto a real canvas. Setting a colour records nothing by itself: a text or a
 * rectangle first writes the colours that differ from those at the end of the list.
 */
#include "app/RecordedPicture.h"
#include <algorithm>
#include <utility>

namespace vandrel {

RecordedPicture::RecordedPicture(int width, int height, Measure measure)
    : width_(width), height_(height), measure_(std::move(measure)) {
    widths_.fill(-1);
    fillRect(0, 0, width_, height_);
}

RecordedPicture::Measure RecordedPicture::alone(Canvas& real) {
    return [&real](uint8_t b) { return real.textWidth(std::string(1, char(b))); };
}

int RecordedPicture::textWidth(const std::string& text) {
    int w = 0;
    for (char c : text) {
        // char may be signed, so without the cast a Cyrillic byte could give a negative index.
        int& width = widths_[uint8_t(c)];
        if (width < 0) width = measure_(uint8_t(c));
        w += width;
    }
    return w;
}

void RecordedPicture::textOut(int x, int y, const std::string& text) {
    // Texts that start past the right or bottom edge, or end left of the surface, leave no
    // pixel; dropping them keeps the list as long as what can be seen.
    if (text.empty() || x >= width_ || y >= height_) return;
    // Only a negative x needs the width, so other texts measure nothing here. At x = -20 a text 20
    // wide ends at 0 and is dropped.
    if (x < 0 && x + textWidth(text) <= 0) return;
    syncFill();
    if (!listFontKnown_ || listFont_ != font_) {
        push(Op::Font, int32_t(font_));
        listFont_ = font_;
        listFontKnown_ = true;
    }
    // The offset is the buffer's length before the append, so the push has to come first.
    push(Op::Text, x, y, int32_t(text_.size()), int32_t(text.size()));
    text_ += text;
}

void RecordedPicture::fillRect(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) return;
    // Restarting forgets the list's colours, so it must precede syncFill(), which then writes the
    // fill again at the head of the new list.
    if (left == 0 && top == 0 && right == width_ && bottom == height_) restart();
    syncFill();
    push(Op::Rect, left, top, right, bottom);
}

void RecordedPicture::setHeight(int height) {
    const int old = std::exchange(height_, std::max(height, 0));
    if (height_ > old) {
        // fillRect() uses the pending fill, so white stands in for it and the caller's colour is
        // put back. Growing from 100 to 140 whitens rows 100 to 139, hiding what older commands
        // left there before a shrink.
        const Colour fill = std::exchange(fill_, kInitialFill);
        fillRect(0, old, width_, height_);
        fill_ = fill;
    }
    // A shrink adds no command but still changes the picture.
    ++version_;
}

void RecordedPicture::replay(Canvas& target) const {
    for (const Command& c : commands_) {
        switch (c.op) {
        case Op::Font:
            target.setFontColour(Colour(c.a));
            break;
        case Op::Fill:
            target.setFillColour(Colour(c.a));
            break;
        case Op::Rect:
            target.fillRect(c.a, c.b, c.c, c.d);
            break;
        case Op::Text:
            target.textOut(c.a, c.b, text_.substr(size_t(c.c), size_t(c.d)));
            break;
        }
    }
}

void RecordedPicture::push(Op op, int32_t a, int32_t b, int32_t c, int32_t d) {
    commands_.push_back({op, a, b, c, d});
    ++version_;
}

void RecordedPicture::syncFill() {
    if (listFillKnown_ && listFill_ == fill_) return;
    push(Op::Fill, int32_t(fill_));
    listFill_ = fill_;
    listFillKnown_ = true;
}

void RecordedPicture::restart() {
    commands_.clear();
    text_.clear();
    listFontKnown_ = listFillKnown_ = false;
    ++version_;
}

} // namespace vandrel
