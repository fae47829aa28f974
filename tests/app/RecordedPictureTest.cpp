#include "app/RecordedPicture.h"
#include "TableFixture.h"
#include <numeric>

using namespace vandrel;
using namespace vandrel::test;

namespace {

RecordedPicture::Widths testWidths() {
    RecordedPicture::Widths w{};
    for (int c = 0; c < 256; ++c)
        w[size_t(c)] = 3 + c % 5;
    return w;
}

// A canvas with real pixels: a text paints its background box in the fill colour and, per
// character, a mark in the font colour and one that names the character.
class PixelCanvas : public Canvas {
  public:
    PixelCanvas(int w, int h, Colour ground) : w_(w), h_(h), pixels(size_t(w * h), ground) {}
    void setFontColour(Colour c) override { font_ = c; }
    void setFillColour(Colour c) override { fill_ = c; }
    void textOut(int x, int y, const std::string& text) override {
        paint(x, y, x + textWidth(text), y + 13, fill_);
        for (char c : text) {
            paint(x, y + 1, x + 1, y + 2, font_);
            paint(x, y + 2, x + 1, y + 3, 0xFF000000u | uint8_t(c));
            x += widths_[uint8_t(c)];
        }
    }
    int textWidth(const std::string& text) override {
        int w = 0;
        for (char c : text)
            w += widths_[uint8_t(c)];
        return w;
    }
    void fillRect(int l, int t, int r, int b) override { paint(l, t, r, b, fill_); }
    int width() const override { return w_; }
    int height() const override { return h_; }

    int w_, h_;
    std::vector<Colour> pixels;

  private:
    void paint(int l, int t, int r, int b, Colour c) {
        for (int y = std::max(t, 0); y < std::min(b, h_); ++y)
            for (int x = std::max(l, 0); x < std::min(r, w_); ++x)
                pixels[size_t(y * w_ + x)] = c;
    }
    Colour font_ = 0, fill_ = 0;
    RecordedPicture::Widths widths_ = testWidths();
};

class PictureTest : public TableTest {
  protected:
    PictureTest() { bar.onChange = nullptr; }
    ServerTable tableOn(Canvas& c) { return ServerTable{{state, link, c, bar, trace}}; }
    void fillScene() {
        const std::string longName = "^1" + std::string(300, 'W');
        for (int i = 0; i < 30; ++i)
            state.list.append(serv("10.0.0." + std::to_string(i),
                                   i % 4 == 0 ? longName : "^3Base ^#" + std::to_string(i),
                                   i % 2 ? "8/8" : "0/8", i * 7 - 1, "^2dm" + std::to_string(i)));
        state.settings.colors = true;
        state.list.select(12);
    }

    RecordedPicture picture{490, 178, [](uint8_t b) { return testWidths()[b]; }};
};

} // namespace

TEST_F(PictureTest, StartsWhite) {
    PixelCanvas out(490, 178, 0x123456);
    picture.replay(out);
    EXPECT_EQ(out.pixels, std::vector<Colour>(490 * 178, kWhite));
}

TEST_F(PictureTest, ReplayEqualsDirectDrawing) {
    fillScene();
    PixelCanvas direct(490, 178, kWhite);
    ServerTable onDirect = tableOn(direct);
    ServerTable onPicture = tableOn(picture);

    // Each step as the program takes it: redraw, scroll, press, a notice over the rows, the
    // redraw that paints over it, and the notice of a lost connection.
    const std::vector<std::function<void(ServerTable&)>> steps{
        [](ServerTable& t) { t.drawServs(); },
        [&](ServerTable& t) {
            bar.pos = 7; // the user drags the bar; it reports to the table it belongs to
            t.scrollChange();
        },
        [](ServerTable& t) { t.listMouseDown(45); },
        [](ServerTable& t) { t.drawNotice("Error 10061"); },
        [](ServerTable& t) { t.drawServs(); },
        [](ServerTable& t) {
            t.clearServs();
            t.drawNotice("Disconnected from ROREdedir");
        },
    };
    const State start = state;
    for (size_t n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(n);
        state = start;
        for (size_t i = 0; i < n; ++i)
            steps[i](onDirect);
        state = start;
        for (size_t i = 0; i < n; ++i)
            steps[i](onPicture);
        PixelCanvas replayed(490, 178, 0x123456); // garbage: the replay must cover it all
        picture.replay(replayed);
        ASSERT_EQ(replayed.pixels, direct.pixels);
    }
}

TEST_F(PictureTest, ListStaysAsLongAsOneRedraw) {
    fillScene();
    ServerTable t = tableOn(picture);
    t.listMouseDown(0);
    const size_t once = picture.commandCount();
    for (int i = 0; i < 100; ++i) {
        t.listMouseDown(20); // each press repaints
        t.listMouseDown(0);
    }
    EXPECT_EQ(picture.commandCount(), once);

    // Names far wider than the surface cost no more than names that reach its edge.
    const auto namedAll = [this](size_t length) {
        std::vector<Server> rows = state.list.servs().rows();
        for (auto& s : rows)
            s.hostname = std::string(length, 'W');
        test::setRecords(state.list, rows);
    };
    namedAll(100);
    t.drawServs();
    const size_t edge = picture.commandCount();
    namedAll(3000);
    t.drawServs();
    EXPECT_EQ(picture.commandCount(), edge);
}

TEST_F(PictureTest, VersionChangesOnlyWithThePicture) {
    uint64_t v = picture.version();
    picture.setFontColour(0x0000FF);
    picture.setFillColour(0x00FF00);
    picture.textOut(490, 0, "x");  // right of the surface
    picture.textOut(-11, 0, "ab"); // ends at its left edge: widths 5 + 6
    picture.textOut(0, 178, "x");
    picture.textOut(0, 0, "");
    picture.fillRect(10, 10, 10, 20);
    EXPECT_EQ(picture.version(), v);
    EXPECT_EQ(picture.textWidth("ab"), 11);

    picture.textOut(-7, 0, "ab");
    EXPECT_NE(picture.version(), v);
    v = picture.version();
    picture.fillRect(-5, -5, 600, 600); // covers everything: the list restarts
    EXPECT_NE(picture.version(), v);
    EXPECT_EQ(picture.commandCount(), 2u); // its colour and the fill

    PixelCanvas out(490, 178, 0);
    picture.replay(out);
    EXPECT_EQ(out.pixels, std::vector<Colour>(490 * 178, 0x00FF00));
}

TEST_F(PictureTest, MeasuresItsWidthsOnTheRealCanvas) {
    PixelCanvas real(10, 10, kWhite);
    RecordedPicture measured(490, 178, RecordedPicture::alone(real));
    for (const std::string& t :
         std::vector<std::string>{"", "a", "Wide ^1text\xE9", std::string(2, '\0')})
        EXPECT_EQ(measured.textWidth(t), real.textWidth(t)) << t;
}
