// Empty views until the year analyses are written; removed when they are.
#include "analyses/analysis_view.h"

namespace lumora {
namespace {
class PendingView : public AnalysisView {
 public:
  void Paint(Canvas&, AnalysisContext&) override {}
};
}  // namespace

std::unique_ptr<AnalysisView> MakeFrequencyView() { return std::make_unique<PendingView>(); }
std::unique_ptr<AnalysisView> MakeRegressionView() { return std::make_unique<PendingView>(); }
std::unique_ptr<AnalysisView> MakeConjunctionView() { return std::make_unique<PendingView>(); }
std::unique_ptr<AnalysisView> MakeOverdueView() { return std::make_unique<PendingView>(); }
std::unique_ptr<AnalysisView> MakePatternsView() { return std::make_unique<PendingView>(); }

}  // namespace lumora
