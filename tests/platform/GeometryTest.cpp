// Rectangles as Core Graphics computes them, view geometry (conversion through frames and bounds
// origins, descendants, the front of the siblings, layout on resize) and content-offset observation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
  EXPECT_EQ(CGRectOffset(CGRectMake(1, 2, -3, 4), 10, 10), CGRectMake(11, 12, -3, 4));
  EXPECT_FALSE(CGRectIsEmpty(CGRectMake(0, 0, kNaN, 5)));
  EXPECT_TRUE(CGRectIsNull(CGRectInset(CGRectMake(0, 0, 20, 100), 12, 12)));
  EXPECT_EQ(CGRectInset(CGRectMake(0, 0, 100, 100), 12, 12), CGRectMake(12, 12, 76, 76));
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

}  // namespace
