// Empty views until the archive analyses are written; removed when they are.
#include "analyses/analysis_view.h"

namespace lumora {
namespace {
class PendingView : public AnalysisView {
 public:
  void Paint(Canvas&, AnalysisContext&) override {}
};
}  // namespace

std::unique_ptr<AnalysisView> MakeFrequencyChartView() { return std::make_unique<PendingView>(); }
std::unique_ptr<AnalysisView> MakeTrendGraphView() { return std::make_unique<PendingView>(); }
std::unique_ptr<AnalysisView> MakeSkipTableView() { return std::make_unique<PendingView>(); }
std::unique_ptr<AnalysisView> MakeRandomTicketView() { return std::make_unique<PendingView>(); }

}  // namespace lumora
