/*
 * Checks the service's answers without opening a window: first the default and close answers of
 * the button sets, then that a handler takes over and gives way again when cleared.
 */
#include "MessageBoxService.h"

#include <gtest/gtest.h>

// Without a handler and without a screen nobody sees a box: it answers as if
// its default button were pressed, and a closed box would give the answer of
// its close button.
TEST(MessageBoxService, WithoutScreenBoxesGiveTheirDefaultAnswer) {
  struct Case {
    const char* name;
    unsigned type;
    int byDefault;
    int closed;
  };
  // Icon bits are mixed in to show that they do not change an answer. kDefButton2 moves only the
  // default: yes, no and cancel goes from IDYES to IDNO but still closes with IDCANCEL.
  const Case cases[] = {
      {"OK", mb::kOk | mb::kIconInformation, IDOK, IDOK},
      {"OK and cancel", mb::kOkCancel | mb::kIconQuestion, IDOK, IDCANCEL},
      {"OK and cancel, cancel first", mb::kOkCancel | mb::kDefButton2, IDCANCEL, IDCANCEL},
      {"yes, no and cancel", mb::kYesNoCancel, IDYES, IDCANCEL},
      {"yes, no and cancel, no first", mb::kYesNoCancel | mb::kDefButton2, IDNO, IDCANCEL},
      {"yes and no", mb::kYesNo | mb::kIconWarning, IDYES, IDNO},
      {"yes and no, no first", mb::kYesNo | mb::kDefButton2, IDNO, IDNO},
  };
  CZvMessageBoxService service;
  for (const auto& c : cases) {
    EXPECT_EQ(service.Show(nullptr, "text", "caption", c.type), c.byDefault) << c.name;
    EXPECT_EQ(CZvMessageBoxService::DefaultAnswer(c.type), c.byDefault) << c.name;
    EXPECT_EQ(CZvMessageBoxService::ClosedAnswer(c.type), c.closed) << c.name;
  }
}

TEST(MessageBoxService, HandlersAnswerFirstAndGiveWayWhenCleared) {
  CZvMessageBoxService service;
  std::string seen;
  service.SetHandler([&](const MessageBoxRequest& r) {
    // Proves that the handler receives the caption and the text of the request.
    seen = r.caption + ":" + r.text;
    return IDYES;
  });
  EXPECT_EQ(service.Show(nullptr, "消しますか？", "確認", mb::kYesNo), IDYES);
  EXPECT_EQ(seen, "確認:消しますか？");
  const auto previous = service.SetHandler({});
  ASSERT_TRUE(previous) << "the handler that was set is given back";
  // The second button makes the default IDNO, so a handler still in place would show itself by its
  // IDYES.
  EXPECT_EQ(service.Show(nullptr, "消しますか？", "確認", mb::kYesNo | mb::kDefButton2), IDNO)
      << "no handler: the default button";
}
