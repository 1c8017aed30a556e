// The real program seen through a scaled window: a click on any window pixel that shows a
// launch button's corner reaches that button, at whole scales and between them.
#include <gtest/gtest.h>

#include "platform/screen_scale.h"
#include "tests/support/headless_program.h"

namespace lumora {
namespace {

using testing::HeadlessProgram;
using testing::TempDataDir;

constexpr int kExitProgram = 1010;
constexpr int kAnalysisExit = 1013;

TEST(ScaledClicksTest, EveryLaunchButtonCornerMapsBackAtEachScale) {
  TempDataDir dir;
  HeadlessProgram program(dir.path());
  for (const double scale : {1.0, 1.5, 2.0, 3.0}) {
    const Rect picture = screen_scale::PictureIn(screen_scale::WindowSizeAt(scale));
    for (int id = 1000; id < kExitProgram; ++id) {
      const Rect button = program.desktop().ButtonOnScreen(id).value();
      for (const Point corner :
           {Point{button.left, button.top}, Point{button.right - 1, button.top},
            Point{button.left, button.bottom - 1}, Point{button.right - 1, button.bottom - 1}}) {
        const Rect shown = screen_scale::WindowPixelsOf(picture, corner);
        ASSERT_FALSE(shown.Empty());
        // Every window pixel that shows the corner: a click there opens the button's window.
        for (int wy = shown.top; wy < shown.bottom; ++wy) {
          for (int wx = shown.left; wx < shown.right; ++wx) {
            const Point at = screen_scale::ToScreen(picture, wx, wy);
            ASSERT_TRUE(program.driver().Click(at.x, at.y));
            ASSERT_EQ(program.selection().ViewState, id - 999)
                << "scale " << scale << " button " << id << " window pixel " << wx << "," << wy;
            program.Button(kAnalysisExit);
            ASSERT_EQ(program.selection().ViewState, 0);
          }
        }
        // The window pixel just outside the corner shows the pixel next to the button.
        const int wx = corner.x == button.left ? shown.left - 1 : shown.right;
        const int wy = corner.y == button.top ? shown.top - 1 : shown.bottom;
        const Point outside = screen_scale::ToScreen(picture, wx, wy);
        EXPECT_FALSE(button.Contains(outside.x, outside.y));
      }
    }
  }
}

}  // namespace
}  // namespace lumora
