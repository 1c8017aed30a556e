// The random ticket's picture: a panel per number, block digits of ten 1-pixel lines each.
#include "analyses/random_ticket.h"

#include <utility>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"

namespace lumora {
namespace {

struct PanelStyle {
  Colour frame;
  Colour digit;
};

// By position in ascending order: the smallest number on the yellow panel, the largest on red.
constexpr std::array<PanelStyle, 5> kPanels{{
    {palette::Yellow, palette::Blue},
    {palette::Green, Colour{255, 127, 0}},  // orange digits
    {palette::Cyan, palette::Magenta},
    {palette::Magenta, palette::Yellow},
    {palette::Red, palette::Green},
}};

constexpr int kPanelFrameWidth = 5;
constexpr int kBlockWidth = 10;
constexpr int kBlockHeight = 20;
constexpr int kRowPitch = 19;  // blocks of neighbouring rows overlap by one pixel

// Panels 1 and 3 stand lower than 0, 2 and 4.
constexpr int PanelDrop(int k) { return k % 2 == 0 ? 0 : 198; }
constexpr int PanelLeft(int k) { return 120 * k + 18; }
constexpr int TensLeft(int k) { return 120 * k + 44; }
constexpr int UnitsLeft(int k) { return 120 * k + 87; }

void DrawBlock(Canvas& canvas, int left, int top, Colour colour) {
  for (int x = left; x < left + kBlockWidth; ++x) {
    canvas.DrawLine(x, top, x, top + kBlockHeight, PenStyle::Solid, 1, colour);
  }
}

}  // namespace

void SortRandomSet(RandomTicket& ticket) {
  for (std::size_t i = 0; i + 1 < ticket.size(); ++i) {
    for (std::size_t j = i + 1; j < ticket.size(); ++j) {
      if (ticket[i] > ticket[j]) std::swap(ticket[i], ticket[j]);
    }
  }
}

void PaintRandomTicket(Canvas& canvas, const RandomTicket& ticket) {
  canvas.DrawBox(1, 1, 636, 438, 3, palette::Magenta);

  for (int k = 0; k < 5; ++k) {
    const int n = ticket[k];
    const int drop = PanelDrop(k);
    const PanelStyle& style = kPanels[k];
    // The grey panel also wipes the digits of the previous ticket.
    canvas.FillBox(PanelLeft(k), drop + 10, PanelLeft(k) + 122, drop + 180, kPanelFrameWidth,
                   style.frame);

    // The font has digits only: a value outside the ticket's range leaves its panel empty.
    if (n > 99) continue;
    // A number below 10 has no tens digit, not a 0.
    const int tens = n / 10;
    const int units = n % 10;
    for (int row = 0; row < kDigitRows; ++row) {
      const int top = kRowPitch * row + drop + 28;
      for (int column = 0; column < kDigitColumns; ++column) {
        if (tens > 0 && DigitCellLit(tens, row, column)) {
          DrawBlock(canvas, TensLeft(k) + kBlockWidth * column, top, style.digit);
        }
        if (DigitCellLit(units, row, column)) {
          DrawBlock(canvas, UnitsLeft(k) + kBlockWidth * column, top, style.digit);
        }
      }
    }
  }
}

namespace {

class RandomTicketView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    SortRandomSet(context.selection.RandomSet);
    shown_ = context.selection.RandomSet;
    PaintRandomTicket(canvas, *shown_);
  }
  std::optional<FigureTable> Table(const AnalysisContext&) const override {
    if (!shown_) return std::nullopt;
    return RandomTicketTable(*shown_);
  }

 private:
  std::optional<RandomTicket> shown_;
};

}  // namespace

std::unique_ptr<AnalysisView> MakeRandomTicketView() {
  return std::make_unique<RandomTicketView>();
}

}  // namespace lumora
