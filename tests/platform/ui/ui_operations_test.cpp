// Screens bind their operations to the controls of a template by the names the template gives.
#include "platform/ui/ui_operations.h"

#include "platform/ui/selectable.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;

// Connects named callbacks to the controls of a node tree and checks what reaches them. Each test
// describes the tree in JSON, where a control may carry an operation name, registers handlers for
// such names on a UiOperations object and calls Bind with a Subscriptions object that holds the
// connections. Where handlers are registered, the controls are then driven through their own
// components, and the handlers append to a local vector that is compared at the end. The last test
// covers a name without a handler.
class UiOperationsTest : public uitest::UiFixture {};

TEST_F(UiOperationsTest, BindsEachKindOfControlByName) {
  platform::Node* tree =
      Build({{"name", "Screen"},
             {"children",
              {{{"name", "Ok"}, {"components", {{{"type", "Button"}, {"operation", "OnOK"}}}}},
               {{"name", "Gdpr"},
                {"active", false},
                {"components", {{{"type", "Toggle"}, {"operation", "validateToggle"}}}}},
               {{"name", "Day"},
                {"components", {{{"type", "Slider"}, {"maxValue", 5}, {"operation", "ChangeDay"}}}}},
               {{"name", "Mail"}, {"components", {{{"type", "InputField"}, {"operation", "validateEmail"}}}}},
               {{"name", "Plain"}, {"components", {{{"type", "Button"}}}}}}}});
  std::vector<std::string> calls;
  platform::UiOperations ops;
  ops.On("OnOK", [&] { calls.push_back("ok"); })
      .OnToggle("validateToggle", [&](bool on) { calls.push_back(on ? "on" : "off"); })
      .OnSlider("ChangeDay", [&](float v) { calls.push_back("day" + std::to_string(static_cast<int>(v))); })
      .OnEndEdit("validateEmail", [&](const std::string& t) { calls.push_back("mail:" + t); });
  platform::Subscriptions bound;
  // An empty result means that no operation was left without a handler. Plain carries no operation
  // and is not reported, and Gdpr is bound although its node is inactive, as the "on" entry below
  // proves.
  EXPECT_TRUE(ops.Bind(*tree, bound).empty());
  tree->Find("Ok")->GetComponent<platform::Button>()->Click();
  tree->Find("Gdpr")->GetComponent<platform::Toggle>()->SetIsOn(true);
  tree->Find("Day")->GetComponent<platform::Slider>()->SetValue(3);
  auto* mail = tree->Find("Mail")->GetComponent<platform::InputField>();
  // The handler is for the end of editing, so the field is activated, typed into and deactivated.
  // The single "mail:a@b" entry shows that typing alone does not call it.
  mail->ActivateInputField();
  mail->Type("a@b");
  mail->DeactivateInputField();
  EXPECT_EQ(calls, (std::vector<std::string>{"ok", "on", "day3", "mail:a@b"}));
  // Clearing the subscriptions disconnects the handlers, so the second click on Ok leaves the
  // count at 4.
  bound.Clear();
  tree->Find("Ok")->GetComponent<platform::Button>()->Click();
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(UiOperationsTest, ANumberComesFromAButtonsArgumentOrASlidersValue) {
  platform::Node* tree =
      Build({{"name", "Panel"},
             {"children",
              {{{"name", "Wider"},
                {"components", {{{"type", "Button"}, {"operation", "OnWidth"}, {"argument", 0.1}}}}},
               {{"name", "Narrower"},
                {"components", {{{"type", "Button"}, {"operation", "OnWidth"}, {"argument", -0.25}}}}},
               {{"name", "Width"},
                {"components", {{{"type", "Slider"}, {"maxValue", 2}, {"operation", "OnWidth"}}}}}}}});
  std::vector<float> got;
  platform::UiOperations ops;
  ops.OnValue("OnWidth", [&](float v) { got.push_back(v); });
  platform::Subscriptions bound;
  EXPECT_TRUE(ops.Bind(*tree, bound).empty());
  tree->Find("Wider")->GetComponent<platform::Button>()->Click();
  tree->Find("Narrower")->GetComponent<platform::Button>()->Click();
  tree->Find("Width")->GetComponent<platform::Slider>()->SetValue(1.5f);
  // One handler serves three controls: each button passes its own argument, sign included, and the
  // slider passes its new value. 1.5 lies below the slider's maximum of 2, so it arrives
  // unchanged.
  EXPECT_EQ(got, (std::vector<float>{0.1f, -0.25f, 1.5f}));
}

TEST_F(UiOperationsTest, AnOperationTheScreenLacksIsNamed) {
  auto tree = db.BuildTree(
      {{"name", "Screen"},
       {"children", {{{"name", "Help"}, {"components", {{{"type", "Button"}, {"operation", "OnHelp"}}}}}}}},
      "test");
  platform::UiOperations ops;
  platform::Subscriptions bound;
  try {
    // With two arguments, a missing handler is an exception whose text names both the node and the
    // operation. FAIL is reached only when nothing was thrown.
    ops.Bind(*tree, bound);
    FAIL() << "expected an error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("'Help' calls 'OnHelp'"), std::string::npos) << e.what();
  }
  // With false as the third argument the same mismatch is returned as "node: operation" text
  // instead of being thrown.
  EXPECT_EQ(ops.Bind(*tree, bound, false), (std::vector<std::string>{"Help: OnHelp"}));
}

}  // namespace
