// The screen shown at any window size: where the picture lies, how window pixels map back,
// the scale steps, and the scaled pixels themselves, whole and partial presents alike.
#include <gtest/gtest.h>

#include <random>

#include "platform/picture_scaler.h"
#include "platform/screen_scale.h"

namespace lumora {
namespace {

namespace ss = screen_scale;

struct PictureCase {
  ss::Size window;
  Rect picture;
};

TEST(ScreenScaleTest, PictureIsTheLargestCentredFourByThree) {
  for (const PictureCase& c : {
           PictureCase{{640, 480}, {0, 0, 640, 480}},
           PictureCase{{960, 720}, {0, 0, 960, 720}},
           PictureCase{{1366, 768}, {171, 0, 1195, 768}},   // bars left and right
           PictureCase{{1000, 1000}, {0, 125, 1000, 875}},  // bars above and below
           PictureCase{{0, 480}, {}},
       }) {
    EXPECT_EQ(ss::PictureIn(c.window), c.picture) << c.window.width << "x" << c.window.height;
  }
}

// Every window pixel maps to a screen pixel whose window pixels hold it, and every screen
// pixel's window pixels map back to it: at 1.5 some screen pixels get two window pixels, some
// one, and none is lost.
TEST(ScreenScaleTest, WindowPixelsMapBackExactlyAtEveryScale) {
  for (const double scale : {1.0, 1.5, 2.0, 2.5, 3.0, 1.7}) {
    const ss::Size size = ss::WindowSizeAt(scale);
    const Rect picture = ss::PictureIn(size);
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rect cells = ss::WindowPixelsOf(picture, {x, 7});
      ASSERT_FALSE(cells.Empty()) << scale << " x=" << x;
      for (int wx = cells.left; wx < cells.right; ++wx) {
        ASSERT_EQ(ss::ToScreen(picture, wx, cells.top).x, x) << scale;
      }
      // Neighbours touch: no window column belongs to two screen columns or to none.
      if (x + 1 < kScreenWidth) {
        ASSERT_EQ(cells.right, ss::WindowPixelsOf(picture, {x + 1, 7}).left);
      }
    }
    for (int y = 0; y < kScreenHeight; ++y) {
      const Rect cells = ss::WindowPixelsOf(picture, {3, y});
      ASSERT_FALSE(cells.Empty());
      for (int wy = cells.top; wy < cells.bottom; ++wy) {
        ASSERT_EQ(ss::ToScreen(picture, cells.left, wy).y, y) << scale;
      }
    }
    EXPECT_EQ(ss::WindowRectOf(picture, {0, 0, kScreenWidth, kScreenHeight}), picture);
  }
}

TEST(ScreenScaleTest, WholeScalesMapByDivision) {
  for (const int s : {1, 2, 3}) {
    const Rect picture = ss::PictureIn(ss::WindowSizeAt(s));
    EXPECT_EQ(ss::ToScreen(picture, 5 * s + s - 1, 9 * s), (Point{5, 9}));
    EXPECT_EQ(ss::WindowPixelsOf(picture, {5, 9}), (Rect{5 * s, 9 * s, 6 * s, 10 * s}));
  }
}

TEST(ScreenScaleTest, BarsMapToTheNearestEdge) {
  const Rect picture = ss::PictureIn({1366, 768});
  EXPECT_EQ(ss::ToScreen(picture, 10, 10), (Point{0, 6}));
  EXPECT_EQ(ss::ToScreen(picture, 1360, 767), (Point{kScreenWidth - 1, kScreenHeight - 1}));
}

TEST(ScreenScaleTest, StepsGoByHalvesFromOne) {
  struct Step {
    double from, up, down;
  };
  for (const Step& s : {Step{1.0, 1.5, 1.0}, Step{1.5, 2.0, 1.0}, Step{2.0, 2.5, 1.5},
                        Step{2.5, 3.0, 2.0}, Step{1.7, 2.0, 1.5}, Step{1.4999999, 2.0, 1.0}}) {
    EXPECT_DOUBLE_EQ(ss::StepUp(s.from), s.up) << s.from;
    EXPECT_DOUBLE_EQ(ss::StepDown(s.from), s.down) << s.from;
  }
}

TEST(ScreenScaleTest, FirstStartPicksTheLargestStepThatFits) {
  EXPECT_DOUBLE_EQ(ss::LargestStepFitting({1366, 740}), 1.5);  // 1366 x 768 less a panel
  EXPECT_DOUBLE_EQ(ss::LargestStepFitting({1920, 1050}), 2.0);
  EXPECT_DOUBLE_EQ(ss::LargestStepFitting({2560, 1400}), 2.5);
  EXPECT_DOUBLE_EQ(ss::LargestStepFitting({800, 600}), 1.0);
  EXPECT_DOUBLE_EQ(ss::LargestStepFitting({600, 400}), 1.0);  // never below 1
  EXPECT_EQ(ss::LargestWholeScaleFitting({1366, 740}), 1);
  EXPECT_EQ(ss::LargestWholeScaleFitting({1920, 1440}), 3);
}

// A screen of random pixels, so that any misplaced pixel shows.
Surface RandomScreen(unsigned seed) {
  Surface screen(kScreenWidth, kScreenHeight);
  std::mt19937 random(seed);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) screen.Row(y)[x] = random() & 0xFFFFFF;
  }
  return screen;
}

struct Window {
  std::vector<std::uint32_t> pixels;
  PixelTarget target;
  explicit Window(ss::Size size)
      : pixels(static_cast<std::size_t>(size.width) * size.height, 0xABCDEF),
        target{pixels.data(), size.width, size.height, size.width} {}
  std::uint32_t At(int x, int y) const { return pixels[y * target.pitch + x]; }
};

TEST(PictureScalerTest, WholeScalesAreNearestNeighbourWithBlackBars) {
  const Surface screen = RandomScreen(1);
  for (const ss::Size size : {ss::Size{640, 480}, ss::Size{1280, 960}, ss::Size{2000, 1440}}) {
    PictureScaler scaler;
    scaler.Resize(size);
    Window window(size);
    scaler.DrawAll(screen, window.target);
    const Rect picture = scaler.Picture();
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const Point p = ss::ToScreen(picture, x, y);
        const std::uint32_t expected = picture.Contains(x, y) ? screen.Row(p.y)[p.x] : 0;
        ASSERT_EQ(window.At(x, y), expected) << size.width << ": " << x << "," << y;
      }
    }
  }
}

// Between whole scales text stays crisp: a lone black pixel on white keeps a pure black core
// and blurs only the window pixels next to its own.
TEST(PictureScalerTest, SharpScaleBlursOnlyTheEdgesOfAPixel) {
  for (const double scale : {1.5, 2.5, 1.7}) {
    Surface screen(kScreenWidth, kScreenHeight, palette::White);
    screen.Set(100, 50, palette::Black);
    const ss::Size size = ss::WindowSizeAt(scale);
    PictureScaler scaler;
    scaler.Resize(size);
    Window window(size);
    scaler.DrawAll(screen, window.target);
    const Rect cells = ss::WindowPixelsOf(scaler.Picture(), {100, 50});
    const Rect near{cells.left - 1, cells.top - 1, cells.right + 1, cells.bottom + 1};
    int black = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        if (window.At(x, y) == 0) ++black;
        if (!near.Contains(x, y)) {
          ASSERT_EQ(window.At(x, y), 0xFFFFFFu) << scale << " " << x;
        }
      }
    }
    EXPECT_GE(black, 1) << scale;
  }
}

// A present of only the changed part leaves the window as a whole redraw would.
TEST(PictureScalerTest, PartialDrawEqualsAWholeDraw) {
  for (const double scale : {1.0, 1.5, 2.0, 2.5}) {
    const ss::Size size = ss::WindowSizeAt(scale);
    PictureScaler scaler;
    scaler.Resize(size);
    Surface screen = RandomScreen(2);
    Window partial(size);
    scaler.DrawAll(screen, partial.target);
    const Rect changed{200, 100, 260, 131};
    const Surface other = RandomScreen(3);
    screen.Blit(other, changed, changed.left, changed.top);
    const Rect shown = scaler.Draw(screen, changed, partial.target);
    EXPECT_TRUE(shown.Intersect(ss::WindowRectOf(scaler.Picture(), changed)) ==
                ss::WindowRectOf(scaler.Picture(), changed));
    Window whole(size);
    scaler.DrawAll(screen, whole.target);
    ASSERT_EQ(partial.pixels, whole.pixels) << scale;
  }
}

}  // namespace
}  // namespace lumora
