// Rectangles as Core Graphics computes them (every operation standardising its input), view geometry
// (standardised frames, conversion through frames and bounds origins, descendants, the front of the
// siblings, layout on resize) and key-value observation.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformContext.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(GeometryTest, GetFunctionsStandardiseNegativeSizes) {
  const CGRect r = CGRectMake(10, 20, -4, -6);
  EXPECT_EQ(CGRectGetMinX(r), 6);
  EXPECT_EQ(CGRectGetMinY(r), 14);
  EXPECT_EQ(CGRectGetWidth(r), 4);
  EXPECT_EQ(CGRectGetHeight(r), 6);
  EXPECT_EQ(CGRectGetMaxX(r), 10);
  EXPECT_EQ(CGRectGetMaxY(r), 20);
  EXPECT_TRUE(std::isnan(CGRectGetWidth(CGRectMake(0, 0, kNaN, 1))));
}

TEST(GeometryTest, IntersectionNullAndEmpty) {
  struct Case {
    const char* name;
    CGRect a, b;
    bool null;
    CGRect expected;
  };
  const Case cases[] = {
      {"overlap", CGRectMake(0, 0, 10, 10), CGRectMake(5, 5, 10, 10), false, CGRectMake(5, 5, 5, 5)},
      {"negative size is standardised", CGRectMake(10, 10, -10, -10), CGRectMake(5, 5, 10, 10), false, CGRectMake(5, 5, 5, 5)},
      {"disjoint", CGRectMake(0, 0, 10, 10), CGRectMake(20, 0, 10, 10), true, {}},
      {"touching edges give an empty rectangle", CGRectMake(0, 0, 10, 10), CGRectMake(10, 0, 10, 10), false, CGRectMake(10, 0, 0, 10)},
      {"with the null rectangle", CGRectNull, CGRectMake(0, 0, 10, 10), true, {}},
  };
  for (const auto& c : cases) {
    const CGRect i = CGRectIntersection(c.a, c.b);
    EXPECT_EQ(CGRectIsNull(i), c.null) << c.name;
    EXPECT_TRUE(CGRectIsEmpty(i) == (c.null || c.expected.size.width == 0 || c.expected.size.height == 0)) << c.name;
    if (!c.null) EXPECT_EQ(i, c.expected) << c.name;
  }
  EXPECT_TRUE(CGRectIsNull(CGRectOffset(CGRectNull, 5, 5)));
  EXPECT_FALSE(CGRectIsEmpty(CGRectMake(0, 0, kNaN, 5)));
  EXPECT_TRUE(CGRectIsNull(CGRectInset(CGRectMake(0, 0, 20, 100), 12, 12)));
  EXPECT_EQ(CGRectInset(CGRectMake(0, 0, 100, 100), 12, 12), CGRectMake(12, 12, 76, 76));
}

// Rectangles given with negative sizes, and one already standard, with their standardised equals.
struct SizeCase {
  const char* name;
  CGRect raw, standard;
};
const SizeCase kSizes[] = {
    {"negative width", CGRectMake(300, 0, -300, 300), CGRectMake(0, 0, 300, 300)},
    {"negative height", CGRectMake(10, 50, 20, -40), CGRectMake(10, 10, 20, 40)},
    {"both negative", CGRectMake(5, 5, -10, -20), CGRectMake(-5, -15, 10, 20)},
    {"already standard", CGRectMake(1, 2, 3, 4), CGRectMake(1, 2, 3, 4)},
};

// Every operation takes a rectangle with a negative size as its standardised equal, so each gives
// the same answer for both.
TEST(GeometryTest, EveryOperationStandardisesItsInput) {
  const CGRect other = CGRectMake(-2, 4, 8, 30);
  for (const auto& c : kSizes) {
    EXPECT_EQ(CGRectStandardize(c.raw), c.standard) << c.name;
    EXPECT_EQ(CGRectOffset(c.raw, 7, -3), CGRectOffset(c.standard, 7, -3)) << c.name;
    EXPECT_EQ(CGRectOffset(c.raw, 7, -3), CGRectMake(c.standard.origin.x + 7, c.standard.origin.y - 3, c.standard.size.width, c.standard.size.height))
        << c.name;
    EXPECT_EQ(CGRectInset(c.raw, 1, 1), CGRectInset(c.standard, 1, 1)) << c.name;
    EXPECT_EQ(CGRectIntersection(c.raw, other), CGRectIntersection(c.standard, other)) << c.name;
    EXPECT_EQ(CGRectIntersection(other, c.raw), CGRectIntersection(other, c.standard)) << c.name;
    EXPECT_EQ(CGRectIsEmpty(c.raw), CGRectIsEmpty(c.standard)) << c.name;
    for (auto get : {CGRectGetMinX, CGRectGetMinY, CGRectGetMaxX, CGRectGetMaxY, CGRectGetWidth, CGRectGetHeight})
      EXPECT_EQ(get(c.raw), get(c.standard)) << c.name;
  }
}

class ViewGeometryTest : public ::testing::Test {
 protected:
  PlatformContext context;
};

TEST_F(ViewGeometryTest, ConvertingAddsFrameOriginsLessBoundsOrigins) {
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 400, 800));
  auto web = std::make_shared<UIView>(CGRectMake(0, 64, 400, 700));
  auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 100, 375, 400));
  auto inner = std::make_shared<UIView>(CGRectMake(16, 300, 343, 320));
  root->addSubview(web);
  web->addSubview(scroll);
  scroll->addSubview(inner);
  scroll->setContentOffset(CGPoint{0, 250});
  // The scroll view's visible box stays where its frame is; its content moves up by the offset.
  EXPECT_EQ(scroll->convertRectToCoordinateSpace(scroll->bounds(), *web), CGRectMake(0, 100, 375, 400));
  EXPECT_EQ(inner->convertRectToCoordinateSpace(inner->bounds(), *web), CGRectMake(16, 150, 343, 320));
  EXPECT_EQ(inner->convertRectToCoordinateSpace(inner->bounds(), *root), CGRectMake(16, 214, 343, 320));
  EXPECT_EQ(web->convertRectToCoordinateSpace(CGRectMake(16, 150, 343, 320), *inner), CGRectMake(0, 0, 343, 320));
  EXPECT_TRUE(inner->isDescendantOfView(*web));
  EXPECT_TRUE(inner->isDescendantOfView(*inner));
  EXPECT_FALSE(web->isDescendantOfView(*inner));
  scroll->removeFromSuperview();
  EXPECT_FALSE(inner->isDescendantOfView(*web));
}

TEST_F(ViewGeometryTest, BringToFrontAndLayoutOnResize) {
  struct Counting : UIView {
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
  };
  auto parent = std::make_shared<UIView>();
  auto a = std::make_shared<Counting>(), b = std::make_shared<Counting>();
  parent->addSubview(a);
  parent->addSubview(b);
  parent->bringSubviewToFront(parent->subviews().front());
  EXPECT_EQ(parent->subviews().back(), a);
  parent->bringSubviewToFront(std::make_shared<UIView>());  // not a subview: nothing changes
  EXPECT_EQ(parent->subviews().size(), 2u);
  a->setFrame(CGRectMake(0, 0, 10, 10));
  a->setFrame(CGRectMake(5, 5, 10, 10));  // moved, same size
  a->setFrame(CGRectMake(5, 5, 10, 11));
  EXPECT_EQ(a->layouts, 2);
}

TEST_F(ViewGeometryTest, AFrameWithANegativeSizeReadsBackStandardised) {
  struct Counting : UIView {
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
  };
  for (const auto& c : kSizes) {
    auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 400, 800));
    auto view = std::make_shared<Counting>();
    parent->addSubview(view);
    view->setBoundsOrigin(CGPoint{3, 4});
    view->setFrame(c.raw);
    EXPECT_EQ(view->frame(), c.standard) << c.name;
    EXPECT_EQ(view->bounds(), CGRectMake(3, 4, c.standard.size.width, c.standard.size.height)) << c.name;
    EXPECT_EQ(view->convertRectToCoordinateSpace(view->bounds(), *parent), c.standard) << c.name;
    // The standardised equal is no new size: it lays nothing out again.
    view->setFrame(c.standard);
    EXPECT_EQ(view->layouts, 1) << c.name;
    EXPECT_EQ(UIView(c.raw).frame(), c.standard) << c.name;
  }
}

TEST_F(ViewGeometryTest, WalksUpTheTreeEndWhereAViewLeftOrItsSuperviewWent) {
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 400, 800));
  auto middle = std::make_shared<UIView>(CGRectMake(10, 20, 300, 300));
  auto leaf = std::make_shared<UIView>(CGRectMake(1, 2, 50, 50));
  root->addSubview(middle);
  middle->addSubview(leaf);
  EXPECT_EQ(leaf->convertRectToCoordinateSpace(leaf->bounds(), *root), CGRectMake(11, 22, 50, 50));
  middle->removeFromSuperview();
  EXPECT_FALSE(leaf->isDescendantOfView(*root));
  EXPECT_EQ(leaf->convertRectToCoordinateSpace(leaf->bounds(), *middle), CGRectMake(1, 2, 50, 50));
  middle.reset();  // the leaf outlives its superview
  EXPECT_EQ(leaf->superview(), nullptr);
  EXPECT_TRUE(leaf->isDescendantOfView(*leaf));
  EXPECT_EQ(leaf->convertRectToCoordinateSpace(leaf->bounds(), *leaf), CGRectMake(0, 0, 50, 50));
  root->addSubview(leaf);
  EXPECT_EQ(leaf->convertRectToCoordinateSpace(leaf->bounds(), *root), CGRectMake(1, 2, 50, 50));
}

TEST_F(ViewGeometryTest, ContentOffsetObservationGivesNewValuesUntilTheTokenGoes) {
  auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 100, 100));
  std::vector<CGPoint> seen;
  auto token = scroll->observeContentOffset(NSKeyValueObservingOptionNew, [&](UIScrollView&, const NSKeyValueObservedChange<CGPoint>& change) {
    ASSERT_TRUE(change.newValue);
    EXPECT_FALSE(change.oldValue);
    seen.push_back(*change.newValue);
  });
  EXPECT_TRUE(seen.empty());  // no initial notification
  scroll->setContentOffset(CGPoint{0, 10});
  scroll->setContentOffset(CGPoint{0, 20});
  EXPECT_EQ(scroll->bounds().origin, (CGPoint{0, 20}));
  token.reset();
  scroll->setContentOffset(CGPoint{0, 30});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], (CGPoint{0, 20}));
  EXPECT_FALSE(scroll->hasContentOffsetObservers());
}

TEST_F(ViewGeometryTest, AnObserverEndedByAnotherDuringOneChangeIsNotTold) {
  auto scroll = std::make_shared<UIScrollView>();
  std::shared_ptr<NSKeyValueObservation> second;
  int secondCalls = 0;
  auto first = scroll->observeContentOffset(NSKeyValueObservingOptionNew, [&](UIScrollView&, const auto&) { second.reset(); });
  second = scroll->observeContentOffset(NSKeyValueObservingOptionNew, [&](UIScrollView&, const auto&) { ++secondCalls; });
  scroll->setContentOffset(CGPoint{1, 1});
  EXPECT_EQ(secondCalls, 0);
}

TEST(KeyValueObservation, AnObserverRegisteredDuringAChangeHearsOnlyTheChangesMadeAfterIt) {
  KeyValueObservers<int> observers;
  std::vector<std::string> heard;
  std::shared_ptr<NSKeyValueObservation> late;
  auto first = observers.observe(
      NSKeyValueObservingOptionNew,
      [&](const NSKeyValueObservedChange<int>& change) {
        heard.push_back("first " + std::to_string(*change.newValue));
        if (*change.newValue == 1)
          late = observers.observe(NSKeyValueObservingOptionNew, [&](const auto& c) { heard.push_back("late " + std::to_string(*c.newValue)); }, 1);
        if (*change.newValue == 2) observers.didChange(2, 3);  // a change made by a handler
      },
      0);
  observers.didChange(0, 1);
  observers.didChange(1, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "first 2", "first 3", "late 3", "late 2"}));
}

TEST(KeyValueObservation, AHandlerEndingItsOwnObservationFinishesAndIsReleasedAfterTheChange) {
  KeyValueObservers<int> observers;
  auto captured = std::make_shared<int>(0);
  std::weak_ptr<int> watch = captured;
  std::shared_ptr<NSKeyValueObservation> token;
  int calls = 0;
  token = observers.observe(
      NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld,
      [&, captured](const NSKeyValueObservedChange<int>& change) {
        ++calls;
        EXPECT_EQ(change.oldValue, 4);
        token.reset();
        EXPECT_EQ(*captured, 0);  // the handler is still whole while it runs
      },
      0);
  captured.reset();
  auto other = observers.observe(NSKeyValueObservingOptionNew, [&](const auto&) { ++calls; }, 0);
  observers.didChange(4, 5);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(watch.expired());
  observers.didChange(5, 6);
  EXPECT_EQ(calls, 3);
  other.reset();
  EXPECT_TRUE(observers.empty());
}

TEST(KeyValueObservation, TokensEndOnOtherThreadsWhileChangesAreTold) {
  KeyValueObservers<int> observers;
  std::atomic<int> told{0};
  auto steady = observers.observe(NSKeyValueObservingOptionNew, [&](const auto&) { ++told; }, 0);
  std::thread other([&] {
    for (int i = 0; i < 2000; ++i) {
      auto token = observers.observe(NSKeyValueObservingOptionNew, [](const auto&) {}, 0);
      if (i % 2) token->invalidate();
    }
  });
  for (int i = 0; i < 2000; ++i) observers.didChange(i, i + 1);
  other.join();
  EXPECT_EQ(told.load(), 2000);
  EXPECT_FALSE(observers.empty());
  steady.reset();
  EXPECT_TRUE(observers.empty());
}

}  // namespace
