// The paints of the year analyses allocate nothing: every text is built in place.
#include <gtest/gtest.h>

#include "analyses/analysis_view.h"
#include "history/history_store.h"
#include "tests/analyses_fixture.h"
#include "tests/support/allocation_counter.h"

namespace lumora {
namespace {

TEST(YearAnalysesPaint, AllocatesNothing) {
  fixture::Fixture f = fixture::HistoryWith(BuiltInDraws());
  auto context = f.Context();
  fixture::Screen screen;
  struct Named {
    const char* name;
    std::unique_ptr<AnalysisView> view;
  };
  Named views[] = {{"frequency", MakeFrequencyView()},
                   {"regression", MakeRegressionView()},
                   {"conjunction", MakeConjunctionView()},
                   {"overdue", MakeOverdueView()},
                   {"patterns", MakePatternsView()}};
  for (Named& v : views) {
    v.view->Paint(screen.canvas, context);  // the font renders its glyphs on first use
    v.view->OnLeftDown(200, 200, context);
    const long made = testing::AllocationsDuring([&] {
      v.view->Paint(screen.canvas, context);
      v.view->Redraw(screen.canvas, context);
    });
    EXPECT_EQ(made, 0) << v.name;
  }
  EXPECT_GT(testing::allocationCount, 0) << "the counter counts";
}

}  // namespace
}  // namespace lumora
