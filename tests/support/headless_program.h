// The whole program on the headless backend, in-process, with its history in a real store in
// a data directory of the test's own; started again on the same directory it finds its saves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_store.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/font.h"
#include "platform/headless/headless_driver.h"
#include "shell/app.h"

namespace lumora::testing {

// A fresh directory under the system's temporary directory, removed with the object.
class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
  }
  ~TempDataDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDataDir(const TempDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The ids of the window's push buttons, in creation order.
inline std::vector<int> ButtonIds(const Window& window) {
  std::vector<int> ids;
  for (const Window::Button& button : window.Buttons()) ids.push_back(button.id);
  return ids;
}

class HeadlessProgram {
 public:
  explicit HeadlessProgram(const std::filesystem::path& dataDir, StoreOptions options = {}) {
    Result<HistoryStore> opened = HistoryStore::Open(dataDir, options);
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.message());
    store_.emplace(std::move(opened.value()));
    Result<Game> game = store_->Load();
    EXPECT_TRUE(game.ok()) << (game.ok() ? "" : game.message());
    app_ = std::make_unique<App>(desktop_, HistoryFromGame(std::move(game.value())), &*store_, [] {
      return TimeOfDay{12, 0, 0, 0};
    });
    app_->Start();
    desktop_.Update();
  }
  // The windows go before the application object they point into.
  ~HeadlessProgram() {
    for (int i = 0; i < 4 && !desktop_.Finished(); ++i) driver_.Close();
  }
  HeadlessProgram(const HeadlessProgram&) = delete;

  App& app() { return *app_; }
  SharedSelection& selection() { return app_->selection(); }
  HeadlessDriver& driver() { return driver_; }
  Desktop& desktop() { return desktop_; }
  Window& Top() { return *desktop_.Windows().back(); }

  void Button(int id) {
    const Status pressed = driver_.PressButton(id);
    ASSERT_TRUE(pressed.ok()) << "button " << id << ": " << pressed.message();
  }
  void Menu(int id) {
    const Status chosen = driver_.ChooseMenu(id);
    ASSERT_TRUE(chosen.ok()) << "menu " << id << ": " << chosen.message();
  }
  void ClientClick(int x, int y) {
    const Status clicked = driver_.ClientClick(x, y);
    ASSERT_TRUE(clicked.ok()) << "click " << x << "," << y << ": " << clicked.message();
  }
  Colour Pixel(int x, int y) {
    Result<Colour> pixel = driver_.Pixel(x, y);
    EXPECT_TRUE(pixel.ok());
    return pixel.ok() ? pixel.value() : Colour{1, 2, 3};
  }

  // How many client pixels of the active window in [left, right) x [top, bottom) have colour c,
  // as the screen shows them.
  int CountPixels(int left, int top, int right, int bottom, Colour c) {
    desktop_.Update();
    const Rect client = desktop_.Active()->ClientOnScreen();
    const Surface& screen = desktop_.Screen();
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        count += screen.At(client.left + x, client.top + y) == c ? 1 : 0;
      }
    }
    return count;
  }

  // The pixels of the active window's drawing area, above its buttons, as the screen shows them.
  std::vector<std::uint32_t> DrawingArea() {
    desktop_.Update();
    const Rect client = desktop_.Active()->ClientOnScreen();
    const Surface& screen = desktop_.Screen();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 395; ++y) {
      const std::uint32_t* row = screen.Row(client.top + y) + client.left;
      pixels.insert(pixels.end(), row, row + 638);
    }
    return pixels;
  }

  // True when the active window shows `text` with its cell's top left at client (x, y), pixel
  // for pixel as the program's font draws it in `colour` on light grey.
  bool ShowsText(int x, int y, std::string_view text, Colour colour) {
    const Font& font = Font::Default();
    Surface expected(font.TextWidth(text), font.LineHeight(), palette::LightGrey);
    Canvas canvas(expected, 0, 0, expected.Bounds());
    canvas.SetTextColour(colour);
    canvas.SetBackColour(palette::LightGrey);
    canvas.DrawText(0, 0, text);
    desktop_.Update();
    const Rect client = desktop_.Active()->ClientOnScreen();
    const Surface& screen = desktop_.Screen();
    for (int dy = 0; dy < expected.Height(); ++dy) {
      for (int dx = 0; dx < expected.Width(); ++dx) {
        if (screen.At(client.left + x + dx, client.top + y + dy) != expected.At(dx, dy)) {
          return false;
        }
      }
    }
    return true;
  }

 private:
  Desktop desktop_;
  std::optional<HistoryStore> store_;
  std::unique_ptr<App> app_;
  HeadlessDriver driver_{desktop_};
};

}  // namespace lumora::testing
