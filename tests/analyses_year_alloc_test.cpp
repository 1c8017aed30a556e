// The paints of the year analyses allocate nothing: every text is built in place.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "analyses/analysis_view.h"
#include "history/history_store.h"
#include "tests/analyses_fixture.h"

namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// GCC cannot see that these deletes pair with the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
    const long before = allocations.load();
    v.view->Paint(screen.canvas, context);
    v.view->Redraw(screen.canvas, context);
    EXPECT_EQ(allocations.load() - before, 0) << v.name;
  }
}

}  // namespace
}  // namespace lumora
