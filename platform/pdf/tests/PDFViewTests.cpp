// The PDF view's selection and the notification it posts.

#include <gtest/gtest.h>

#include "foundation/NSNotificationCenter.h"
#include "pdf/PDFView.h"

namespace {

using foundation::NSNotification;
using foundation::NSNotificationCenter;
using pdf::PDFSelection;
using pdf::PDFView;
using pdf::PDFViewSelectionChangedNotification;

class PDFViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The observer is keyed by `this` and removed under the same key in TearDown, so no post after
    // the test reaches a lambda that holds a destroyed fixture.
    NSNotificationCenter::defaultCenter().addObserver(
        this, [this](const NSNotification& n) { senders.push_back(n.object.get()); },
        PDFViewSelectionChangedNotification);
  }
  void TearDown() override { NSNotificationCenter::defaultCenter().removeObserver(this, PDFViewSelectionChangedNotification); }

  std::vector<const void*> senders;
};

// The observer hears every view, not just `view`: the expected list is view's set, other's set,
// then view's clear, each post carrying the view that changed.
TEST_F(PDFViewTest, EverySelectionChangePostsWithTheViewAsObject) {
  auto view = std::make_shared<PDFView>();
  auto other = std::make_shared<PDFView>();
  const void* self = view.get();

  view->setCurrentSelection(std::make_shared<PDFSelection>("abc"));
  EXPECT_EQ(view->currentSelection()->string(), "abc");
  other->setCurrentSelection(std::make_shared<PDFSelection>("x"));
  view->clearSelection();
  EXPECT_FALSE(view->currentSelection());
  EXPECT_EQ(senders, (std::vector<const void*>{self, other.get(), self}));
}

// On a view with nothing selected, neither clearSelection nor dropping the document posts
// anything.
TEST_F(PDFViewTest, ClearingOrReplacingTheDocumentPostsOnlyWhenSomethingWasSelected) {
  auto view = std::make_shared<PDFView>();
  view->clearSelection();
  view->setDocument(nullptr);
  EXPECT_TRUE(senders.empty());

  // A selection of an empty string still counts as selected: setting it posts once and replacing
  // the document posts again, two in all.
  view->setCurrentSelection(std::make_shared<PDFSelection>(""));
  view->setDocument(nullptr);
  EXPECT_FALSE(view->currentSelection());
  EXPECT_EQ(senders.size(), 2u);
}

}  // namespace
