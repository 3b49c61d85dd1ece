// The price request form through real taps and typing, in a tab screen over the running app:
// its summary, the send decision, delivery to a real loopback relay (one message for a double
// tap), a relay that never answers while the frame loop goes on, and the failures it reports.
#include "screens/form_request_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/content/asset_database.h"
#include "platform/log/log.h"
#include "platform/net/url_opener.h"
#include "platform/services/localization.h"
#include "platform/storage/deployment_settings.h"
#include "platform/ui/ui_system.h"
#include "resellers/resellers_container_model.h"
#include "screens/alert_view_controller.h"
#include "screens/resellers_view_controller.h"
#include "screens/screen_pictures.h"
#include "screens/screens_app.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "support/smtp_relay.h"
#include "support/test_ca.h"
#include "ui/ui_tab_view_controller.h"
#include "ui/ui_table_cell.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using parvel::AlertViewController;
using parvel::FormRequestViewController;
using parvel::testing::ScreensApp;

// The same value goes into Secure() as the login the relay expects and, through UseRelay, into the
// form's settings, so the two agree unless a test passes another password. The relay tests also
// search the captured log lines for it, so it must stay a string that no ordinary log line would
// contain.
const char* kPassword = "relay-api-key-5512";
// Path prefix of the form's controls as the scenario steps name them. It ends in a slash because
// the tests append the rest, as in kForm + "Actions/Send". A search from the form's own node
// leaves out the "FormRequest/" part.
const std::string kForm = "FormRequest/Scroll/Content/";

// Fixture that has the form open before each test body starts. Tests act through scenario steps
// played by the session driver, then read the form's widgets, the outbox folder, the recorded
// links and the analytics lines to see what came of it.
class PriceRequestForm : public ScreensApp {
 protected:
  // The setup runs in the constructor, so a fatal failure in here makes googletest skip the test
  // body, and no test goes on with a null form.
  PriceRequestForm() {
    pictures = parvel::testing::ScreenPictures::FromEnvironment(*app);
    // Without pictures the driver still needs a folder to write to and gets the temporary one. It
    // takes the pictures object as a bare pointer, which may be null.
    driver = std::make_unique<parvel::SessionDriver>(*app, pictures ? pictures->folder() : out.path(),
                                                     pictures.get());
    // An empty callback keeps the driver's progress text out of the test output.
    driver->progress = [](const std::string&) {};
    // The awning of the typical run, loaded as the menu loads it, without the wall flow.
    products().SetSelectedFamilyIdx(1);
    // Family 1 with product 0 is the pair the menu's awning choice ends on. The summary and the
    // mail body are built from this selection, so it is made before the form opens.
    products().SetSelectedProductIdx(0);
    Settle();
    // A tab screen with the form as its one page, over the flow.
    tabsTemplate = app->assets().BuildTree(
        {{"name", "Tabs"},
         {"layer", "UI"},
         {"components",
          {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
           {{"type", "UITabViewController"}, {"_tabViewControllersPrefabs", {"ui/FormRequest"}}},
           {{"type", "Animator"}, {"controller", "ui.ScreenTransitions"}}}}},
        "tabs.json");
    tabs = dynamic_cast<parvel::UITabViewController*>(flow().LoadViewController(tabsTemplate.get()));
    flow().PushViewController(tabs, parvel::UIViewControllerAnimation::hideDown(),
                              parvel::UIViewControllerAnimation::showFromBottom());
    Settle();
    OpenForm();
  }
  // ASSERT_NE returns from the enclosing function with a value expression, which a constructor
  // does not allow, hence a void function of its own. The tab is selected and settled first, and
  // the page is read from the tab screen after that.
  void OpenForm() {
    tabs->SelectTab(0);
    Settle();
    form = dynamic_cast<FormRequestViewController*>(tabs->tabViewControllers().at(0));
    ASSERT_NE(form, nullptr);
  }
  // Resolved from the container at each call. Changes made through this reference, such as a new
  // selected index or an edited address, are what the form works with when it sends.
  parvel::ResellersContainerModel& model() {
    return *platform::Registry::Get().FindContainer("ReleaseUI")->Resolve<parvel::ResellersContainerModel>();
  }
  // Tests compare the returned pointers with the sprites the widgets hold, so equality means the
  // same asset object, not merely equal pixels.
  const platform::Sprite* Sprite(const char* id) { return app->assets().Get<platform::Sprite>(id); }
  // Expected texts go through the same translation as the screen, so the checks compare terms and
  // do not depend on the wording of one language.
  std::string T(const char* term) { return app->localization().Translate(term); }
  // Wraps bare steps into a complete scenario and returns its result without judging it. Steps()
  // is the variant that turns a failed step into a test failure.
  parvel::SessionResult Play(json steps) {
    return driver->Play(parvel::Scenario::Parse({{"name", "t"}, {"steps", std::move(steps)}}, "t.json"));
  }
  // A failed scenario is a fatal failure, but it ends just this function. The calling test runs on
  // to its next line.
  void Steps(json steps) {
    auto r = Play(std::move(steps));
    ASSERT_TRUE(r.ok) << r.message;
  }
  // Does nothing when no pictures are kept, so a test takes the same path apart from the drawing.
  void Picture(const std::string& name) {
    if (pictures) Steps(json::array({{{"do", "picture"}, {"name", name}}}));
  }
  // Fills the form as a user does; an empty text leaves the field empty.
  void Fill(const std::string& email, const std::string& phone, bool consent) {
    // Typing replaces what a field held, and the toggle step names the wanted state and does not
    // flip it. That lets one test call Fill again and again with no reset in between: two rows
    // with consent true in succession both end with the toggle on.
    Steps(json::array({{{"do", "type"}, {"control", kForm + "Email"}, {"text", email}},
                       {{"do", "type"}, {"control", kForm + "Phone"}, {"text", phone}},
                       {{"do", "toggle"}, {"control", kForm + "Consent"}, {"on", consent}}}));
  }
  // Returns once the tap has been played and does not wait for a send to end. Callers follow with
  // Settle() when the outcome needs just frames, or with RunUntilReal() when a relay has to
  // answer.
  void TapSend() { Steps(json::array({{{"do", "tap"}, {"control", kForm + "Actions/Send"}}})); }
  // Null when the top screen is not an alert, which the tests use both as the check that no dialog
  // came and as the condition to wait on.
  AlertViewController* Dialog() { return Top<AlertViewController>(); }
  // Frames on the simulated clock while real time passes, for a peer on the network.
  bool RunUntilReal(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // Simulated time alone would not do, because the relay answers in real time. The condition is
    // tested before the deadline, so one that already holds returns true without running a frame.
    // The limit can be passed by about one frame and the 2 ms pause, as nothing interrupts a
    // frame.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      app->RunFrames(1);
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  size_t Outbox() {
    // The error code keeps a folder that does not exist from throwing. The iteration is then empty
    // and the count is 0, which is the expected answer before anything was kept.
    std::error_code ec;
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(data.path() / "outbox", ec))
      n += e.is_regular_file();
    return n;
  }
  void UseRelay(int port, const std::string& password, const std::filesystem::path& ca, int totalMs = 5000) {
    auto& s = app->settings();
    s.Set("OrderMailSettings.senderAddress", "anfrage@parvel.example");
    s.Set("OrderMailSettings.smtpHost", "127.0.0.1");
    s.Set("OrderMailSettings.smtpPort", std::to_string(port));
    s.Set("OrderMailSettings.smtpUser", "parvel");
    s.Set("OrderMailSettings.smtpPassword", password);
    s.Set("OrderMailSettings.caBundle", ca.string());
    s.Set("OrderMailSettings.totalTimeoutMs", std::to_string(totalMs));
  }
  // Picks by town. If several resellers share the town the last one wins, and if none matches the
  // selection stays as it was. The choice is written straight to the model without the chooser
  // screen, so the form's text is refreshed here by hand.
  void SelectReseller(const std::string& town) {
    const auto& list = *model().resellers();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].town == town) model().setSelectedResellerIdx(static_cast<int>(i));
    form->UpdateResellerText();
  }

  // Members are destroyed in reverse order, so the driver goes before the pictures object it
  // points to, and both go before the temporary folder they may write to.
  parvel::testing::TempFolder out;
  std::unique_ptr<parvel::testing::ScreenPictures> pictures;
  std::unique_ptr<parvel::SessionDriver> driver;
  std::unique_ptr<platform::Node> tabsTemplate;
  // Neither this pointer nor the form's is owned here. Both stay null until the constructor has
  // loaded the screens.
  parvel::UITabViewController* tabs = nullptr;
  FormRequestViewController* form = nullptr;
};

// Adds a test certificate authority and one server certificate, made once for the whole suite and
// shared by its tests. They are created before the first fixture object and deleted after the last
// one.
class PriceRequestRelay : public PriceRequestForm {
 protected:
  static void SetUpTestSuite() {
    ca_ = new testing_support::TestCa();
    cert_ = new testing_support::TestCa::Server(ca_->Issue("relay", "IP:127.0.0.1"));
  }
  static void TearDownTestSuite() {
    delete cert_;
    delete ca_;
  }
  // Options of a relay with a certificate and a login. Tests change single fields of the returned
  // copy, or pass empty options to get a relay without TLS.
  static testing_support::SmtpRelayOptions Secure() {
    return {cert_->certificate, cert_->key, "parvel", kPassword, "closed@haendler.example"};
  }
  static testing_support::TestCa* ca_;
  static testing_support::TestCa::Server* cert_;
};
testing_support::TestCa* PriceRequestRelay::ca_ = nullptr;
testing_support::TestCa::Server* PriceRequestRelay::cert_ = nullptr;

TEST_F(PriceRequestForm, SummaryNamesTheProductItsSizeAndEveryColour) {
  EXPECT_EQ(StateName(), "PriceRequest");
  auto& pc = products();
  EXPECT_EQ(form->_productText->text(),
            T(pc.selectedProductType().c_str()) + " " + T(pc.selectedProductTitle().c_str()));
  const std::string summary = form->_sizeAndColorText->text();
  // rfind with position 0 can match just at the start, so the result 0 means that the summary
  // begins with the size line.
  EXPECT_EQ(summary.rfind(T("PRICE_REQUEST_SIZE") + ": <b>" + form->dimensionText() + "</b>", 0), 0u)
      << summary;
  // Without this check a product with no colour sets would let the loop below pass without
  // comparing anything.
  ASSERT_GT(pc.colorSchemesSetsCount(), 0);
  for (int s = 0; s < pc.colorSchemesSetsCount(); ++s)
    EXPECT_NE(summary.find("\n" + T(pc.GetColorSchemesSetName(s).c_str()) + ":<b>" +
                           T(pc.GetSelectedColorSchemeNameOfSet(s).c_str()) + "</b>"),
              std::string::npos)
        << summary;
  EXPECT_EQ(form->_resellerText->text(), T("PRICE_REQUEST_RESELLER_PLACEHOLDER"));
  Picture("form_empty");
  // Index -1 selects no page, which closes the form.
  tabs->SelectTab(-1);
  Settle();
  EXPECT_EQ(StateName(), "MainMenu") << "back to the state the form came from";
}

// Each row of the send decision, typed and tapped as a user does (no relay: the outbox): every
// refused value shows the invalid look and says why under its field.
TEST_F(PriceRequestForm, SendDecisionThroughTapsAndTyping) {
  const auto* valid = Sprite("ui.border.Valid");
  const auto* invalid = Sprite("ui.border.Invalid");
  auto border = [](platform::InputField* f) { return f->node()->GetComponent<platform::Image>()->sprite; };
  // The words shown under a field; empty when none are.
  auto words = [](const platform::Text* hint) {
    // A hidden hint counts as empty even if its text component still holds words from an earlier
    // refusal.
    return hint->node()->activeSelf() ? hint->text() : std::string();
  };
  ASSERT_NE(form->_emailHintText, nullptr);
  ASSERT_NE(form->_phoneHintText, nullptr);
  ASSERT_NE(form->_consentHintText, nullptr);
  ASSERT_NE(form->_resellerHintText, nullptr);

  // No reseller: the button's border and its words say so, nothing else happens.
  Fill("kunde@example.com", "", true);
  TapSend();
  EXPECT_EQ(form->_resellerButtonImage->sprite, invalid);
  EXPECT_EQ(words(form->_resellerHintText), T("RESELLER_MISSING_HINT"));
  EXPECT_EQ(Dialog(), nullptr);
  Picture("form_no_reseller");

  SelectReseller("München");
  EXPECT_EQ(form->_resellerButtonImage->sprite, valid);
  EXPECT_EQ(form->_resellerText->text(), "Schattenwerk Hübner");
  EXPECT_EQ(words(form->_resellerHintText), "");

  // The two contact fields are judged together. An empty phone is marked invalid when the address
  // is unusable too, but valid beside a good address, as in the "no consent" row. A phone that was
  // typed must be right even if the address would do: "089 12 34" has seven digits and is refused
  // beside a valid address. A dialog comes just for the two malformed addresses; the other rows
  // are told by borders and hints.
  const struct {
    const char* name;
    const char* email;
    const char* phone;
    bool consent;
    bool alert;
    const void* emailBorder;
    const void* phoneBorder;
    const char* emailWords;  // term keys; nullptr for none
    const char* phoneWords;
    const char* consentWords;
  } cases[] = {
      {"capitalised address", "Kunde@example.com", "", true, true, invalid, invalid, "EMAIL_LOWER_CASE_HINT",
       nullptr, nullptr},
      {"no address at all", "kunde(at)example.com", "", true, true, invalid, invalid, "EMAIL_INVALID_HINT",
       nullptr, nullptr},
      {"too few digits", "kunde@example.com", "089 12 34", true, false, valid, invalid, nullptr,
       "PHONE_TOO_SHORT_HINT", nullptr},
      {"letters in the number", "", "089 1234567 ext 5", true, false, invalid, invalid, nullptr,
       "PHONE_CHARACTERS_HINT", nullptr},
      {"no consent", "kunde@example.com", "", false, false, valid, valid, nullptr, nullptr,
       "CONSENT_MISSING_HINT"},
      {"nothing typed", "", "", true, false, invalid, invalid, "CONTACT_MISSING_HINT", nullptr, nullptr},
  };
  auto term = [this](const char* t) { return t ? T(t) : std::string(); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.email, c.phone, c.consent);
    TapSend();
    Settle();
    EXPECT_EQ(border(form->_userEmailInputField), c.emailBorder);
    EXPECT_EQ(border(form->_userPhoneInputField), c.phoneBorder);
    EXPECT_EQ(form->_gdprToggleImage->sprite, Sprite(c.consent ? "ui.toggle.On" : "ui.toggle.Invalid"));
    EXPECT_EQ(words(form->_emailHintText), term(c.emailWords));
    EXPECT_EQ(words(form->_phoneHintText), term(c.phoneWords));
    EXPECT_EQ(words(form->_consentHintText), term(c.consentWords));
    EXPECT_EQ(Dialog() != nullptr, c.alert);
    if (c.alert) {
      EXPECT_EQ(Dialog()->_titleText->text(), T("EMAIL_ALERT_TITLE"));
      // Comparing a std::string with a null pointer is undefined, so this relies on each row that
      // expects an alert also naming its email words.
      Picture(std::string("form_email_alert_") +
              (c.emailWords == std::string("EMAIL_LOWER_CASE_HINT") ? "offer" : "plain"));
      // The dialog has to go before the next row, or Dialog() would find this one again. In the
      // capitals row the button also puts the lower-case address into the field, which the next
      // Fill overwrites.
      Dialog()->OnDoneButton();
      Settle();
    }
    EXPECT_EQ(Outbox(), 0u);
  }
  EXPECT_EQ(analyticsLines("TrackSendEmail"), 0u);
  Picture("form_refused");

  // The address in capitals is offered in lower case, and one tap on the dialog's button takes it.
  Fill("Kunde@Example.com ", "", true);
  TapSend();
  Settle();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_NE(Dialog()->_descriptionText->text().find("kunde@example.com"), std::string::npos)
      << Dialog()->_descriptionText->text();
  EXPECT_EQ(Dialog()->_buttonText->text(), T("EMAIL_LOWER_CASE_USE"));
  Dialog()->OnDoneButton();
  Settle();
  EXPECT_EQ(form->_userEmailInputField->text(), "kunde@example.com");
  EXPECT_EQ(border(form->_userEmailInputField), valid);
  EXPECT_EQ(words(form->_emailHintText), "");
  EXPECT_EQ(Outbox(), 0u) << "taking the address sends nothing yet";

  // A number written as people write it is sent as typed (here to the outbox) with an empty
  // "email"; the dialog says the request is kept, not sent.
  Fill("", "(089) 123-4567", true);
  EXPECT_EQ(words(form->_phoneHintText), "");
  TapSend();
  Settle();
  EXPECT_EQ(Outbox(), 1u);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->_titleText->text(), T("OUTBOX_DIALOG_TITLE")) << "kept, not sent";
  EXPECT_EQ(Dialog()->_descriptionText->text(), T("OUTBOX_DIALOG_TEXT"));
  EXPECT_EQ(analyticsLines("TrackSendEmail"), 0u) << "the mail has not left";
  Picture("form_outbox");
  Dialog()->OnDoneButton();
  Settle();
  EXPECT_EQ(tabs->selectedTab(), -1) << "the dialog closes the form";
  // The page object outlives its deselection, so the fixture's pointer can still be read after the
  // form has closed.
  EXPECT_EQ(form->_userPhoneInputField->text(), "(089) 123-4567") << "the form keeps its content";
  std::string eml;
  for (const auto& e : std::filesystem::directory_iterator(data.path() / "outbox")) {
    // The loop would keep the last file it meets, but the count of 1 checked above makes that the
    // one message. Binary mode leaves its line ends as they were written.
    std::ifstream in(e.path(), std::ios::binary);
    eml.assign((std::istreambuf_iterator<char>(in)), {});
  }
  EXPECT_NE(eml.find("(089) 123-4567"), std::string::npos) << eml;
}

TEST_F(PriceRequestForm, TheChooserSetsTheReseller) {
  Steps(json::array({{{"do", "tap"}, {"control", kForm + "Reseller"}}}));
  Settle();
  auto* chooser = Top<parvel::ResellersViewController>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_FALSE(flow().overlayViewController() && flow().overlayViewController()->node()->activeSelf());
  Steps(json::array({{{"do", "type"}, {"control", "Resellers/Search"}, {"text", "salzburg"}}}));
  // The search hides rows that do not match by deactivating their nodes, so the cell list still
  // holds them. The loop looks for an active one, and the first cell is just the starting value.
  auto* row = chooser->tableView()->cells().at(0);
  for (auto* cell : chooser->tableView()->cells())
    if (cell->node()->activeSelf()) row = cell;
  platform::Vec2 at;
  // The point is filled in for the touch step below, which works on screen coordinates and not on
  // a control path. Fatal, because a failed lookup leaves no point to tap.
  ASSERT_TRUE(app->ui().ScreenCenterOf(*row->node(), at));
  Steps(json::array({{{"do", "touch"}, {"gesture", "tap"}, {"at", {at.x, at.y}}}}));
  Settle();
  ASSERT_NE(model().selectedReseller(), nullptr);
  EXPECT_EQ(model().selectedReseller()->town, "Salzburg");
  EXPECT_EQ(form->_resellerText->text(), model().selectedReseller()->company);
  EXPECT_EQ(form->_resellerButtonImage->sprite, Sprite("ui.border.Valid"));
}

// The mail program gets the same message as a "mailto:" link, and the dialog asks the user to
// send it; a mail program that cannot be opened says so. Neither mail has left.
TEST_F(PriceRequestForm, SendEmailHandsTheMailtoLinkToTheMailProgram) {
  Fill("kunde@example.com", "", true);
  // Without a reseller the mail program gets nothing, and the reseller button says so.
  Steps(json::array({{{"do", "tap"}, {"control", kForm + "Actions/MailApp"}}}));
  Settle();
  EXPECT_EQ(app->recordedLinks()->opened().size(), 0u);
  EXPECT_EQ(form->_resellerButtonImage->sprite, Sprite("ui.border.Invalid"));
  EXPECT_TRUE(form->_resellerHintText->node()->activeSelf());
  EXPECT_EQ(Dialog(), nullptr);
  SelectReseller("München");
  Steps(json::array({{{"do", "tap"}, {"control", kForm + "Actions/MailApp"}}}));
  Settle();
  ASSERT_NE(app->recordedLinks(), nullptr);
  ASSERT_EQ(app->recordedLinks()->opened().size(), 1u);
  const std::string url = app->recordedLinks()->opened()[0];
  EXPECT_EQ(url.rfind("mailto:info@schattenwerk-hubner.example?subject=", 0), 0u) << url;
  EXPECT_NE(url.find("&body="), std::string::npos);
  EXPECT_NE(url.find("%20"), std::string::npos);
  // In a "mailto:" link a plus sign is a literal plus, not a blank, so form-style encoding would
  // put plus signs between the words of the mail.
  EXPECT_EQ(url.find('+'), std::string::npos);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->_titleText->text(), T("MAIL_PROGRAM_DIALOG_TITLE"));
  EXPECT_EQ(Dialog()->_descriptionText->text(), T("MAIL_PROGRAM_DIALOG_TEXT"));
  Picture("form_mail_program");
  Dialog()->OnDoneButton();
  Settle();
  EXPECT_EQ(tabs->selectedTab(), -1) << "done with the form";
  // Handing over the link does not show that the user sent the mail, so it is neither counted as
  // sent nor kept in the outbox.
  EXPECT_EQ(analyticsLines("TrackSendEmail"), 0u);
  EXPECT_EQ(Outbox(), 0u);
}

// The system's opener when none can open the link (here: no desktop opener on PATH).
TEST(PriceRequestMailProgram, AMailProgramThatCannotOpenIsNoSuccess) {
  parvel::testing::TempFolder empty;
  // Copied into a string because the pointer getenv returns may not survive the setenv call that
  // follows.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", empty.path().c_str(), 1);
  platform::SystemUrlOpener opener;
  parvel::OrderMailSender sender({}, nullptr, nullptr, &opener);
  const parvel::OrderMailOutcome outcome = sender.HandToMailProgram({"info@h.example", "", "s", "b"});
  // PATH belongs to the whole process, so it is put back before the result is checked and later
  // tests find the old value.
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(outcome, parvel::OrderMailOutcome::MailProgramFailed);
  EXPECT_FALSE(parvel::NoticeFor(outcome).closesForm);
}

// The relay gets exactly one message for a double tap, and it says what the form showed.
TEST_F(PriceRequestRelay, DeliversOneMessageForADoubleTap) {
  testing_support::SmtpRelay relay(Secure(), out.path());
  UseRelay(relay.port(), kPassword, ca_->caCertificate());
  // Capturing starts before the send, so that the password check at the end covers the whole
  // exchange.
  platform::LogCapture log;
  SelectReseller("München");
  Fill("kunde@example.com", "", true);
  platform::Vec2 at;
  // The button's position is taken while the form is at rest. Both taps then go into one scenario,
  // the first by control path and the second by this point, so no wait for the relay lies between
  // them.
  ASSERT_TRUE(app->ui().ScreenCenterOf(*form->node()->Find("Scroll/Content/Actions/Send"), at));
  Steps(json::array({{{"do", "tap"}, {"control", kForm + "Actions/Send"}},
                     {{"do", "touch"}, {"gesture", "tap"}, {"at", {at.x, at.y}}}}));
  ASSERT_TRUE(RunUntilReal([&] { return Dialog() != nullptr; }, 10s));
  EXPECT_EQ(Dialog()->_titleText->text(), T("THANK_YOU_DIALOG_TITLE"));
  // The condition never holds, so this simply runs frames for 300 ms and its result is ignored. A
  // second message would have that time to arrive before the messages are counted.
  RunUntilReal([] { return false; }, 300ms);
  const auto received = relay.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(analyticsLines("TrackSendEmail"), 1u);

  // The form keeps its content after sending, so asking it for the mail again gives the text to
  // compare with what the relay received.
  parvel::OrderMail expected;
  ASSERT_NE(form->PrepareEmailContent(expected, true), nullptr);
  const auto& h = received[0]["headers"];
  EXPECT_EQ(h["From"], "anfrage@parvel.example");
  EXPECT_EQ(h["To"], "info@schattenwerk-hubner.example");
  EXPECT_EQ(h["Cc"], T("EMAIL_ORDDER_CC"));
  EXPECT_EQ(h["X-MC-Subaccount"], "Parvel");
  EXPECT_EQ(h["Subject"], T("REQUEST_EMAIL_SUBJECT"));
  const std::string body = received[0]["body"];
  // Mail travels with CRLF line ends while the form builds its body with plain newlines, so "a\nb"
  // is expected as "a\r\nb".
  std::string crlf;
  for (char c : expected.body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(body, crlf);
  auto& pc = products();
  for (const std::string& part :
       {T(pc.selectedProductTitle().c_str()), form->dimensionText(), std::string("kunde@example.com")})
    EXPECT_NE(body.find(part), std::string::npos) << part;
  for (int s = 0; s < pc.colorSchemesSetsCount(); ++s)
    EXPECT_NE(body.find(T(pc.GetColorSchemesSetName(s).c_str()) + ":" +
                        T(pc.GetSelectedColorSchemeNameOfSet(s).c_str())),
              std::string::npos);
  for (const auto& line : log.lines()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

// A relay that takes the message and never answers: frames go on, the form takes typing, a
// second tap sends nothing; at the time-out the failure dialog, and the form keeps its content.
TEST_F(PriceRequestRelay, ARelayThatNeverAnswersLeavesTheFormResponsive) {
  auto options = Secure();
  // The relay accepts the message data and then stays silent, so the client's own time-out is what
  // ends the send.
  options.hangAfterData = true;
  testing_support::SmtpRelay relay(options, out.path());
  // Drawing every frame (pictures kept) is slow: the time-out then leaves room for the pictures.
  UseRelay(relay.port(), kPassword, ca_->caCertificate(), pictures ? 30000 : 1500);
  platform::LogCapture log;
  SelectReseller("München");
  Fill("kunde@example.com", "", true);
  TapSend();
  // The send has to be under way as soon as the tap returns. If it had finished or never begun,
  // the measurements below would say nothing about a waiting form.
  ASSERT_TRUE(form->sending());
  const long long before = app->world().clock().frameCount;
  auto longest = 0ms;
  const auto start = std::chrono::steady_clock::now();
  // 600 ms lies well inside the 1500 ms time-out, so the frames measured here all run while the
  // relay keeps the sender waiting. There is no pause between frames, and each is timed by itself.
  while (std::chrono::steady_clock::now() - start < 600ms) {
    const auto t = std::chrono::steady_clock::now();
    app->RunFrames(1);
    longest = std::max(
        longest, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t));
  }
  // A send that blocked the frame loop would show as one frame of about 1500 ms, far over the 250
  // ms limit, and as a frame count that hardly moves. With pictures kept, drawing alone could
  // break these limits, so they are not checked.
  if (!pictures) {
    EXPECT_GT(app->world().clock().frameCount - before, 10);
    EXPECT_LT(longest, 250ms);
  }
  Steps(json::array({{{"do", "type"}, {"control", kForm + "Phone"}, {"text", "089123456"}}}));
  EXPECT_EQ(form->_userPhoneInputField->text(), "089123456");
  TapSend();  // under way: nothing more
  EXPECT_EQ(form->_sendButtonText->text(), T("PRICE_REQUEST_SENDING"));
  Picture("form_sending");
  // Both limits exceed the time-out chosen above, 60 s against 30 s with pictures and 5 s against
  // 1.5 s without, so the dialog has time to appear.
  ASSERT_TRUE(RunUntilReal([&] { return Dialog() != nullptr; }, pictures ? 60s : 5s));
  EXPECT_EQ(Dialog()->_titleText->text(), T("SEND_FAILED_DIALOG_TITLE"));
  EXPECT_EQ(Dialog()->_descriptionText->text(), T("SEND_FAILED_DIALOG_TEXT"));
  Settle();
  Picture("form_not_sent");
  EXPECT_FALSE(form->sending());
  EXPECT_EQ(analyticsLines("TrackSendEmail"), 0u);
  Dialog()->OnDoneButton();
  Settle();
  // Unlike the outbox and mail program dialogs, which leave no tab selected, this one keeps page 0
  // open.
  EXPECT_EQ(tabs->selectedTab(), 0) << "the form stays open for another try";
  EXPECT_TRUE(form->node()->activeInHierarchy());
  EXPECT_EQ(form->_userEmailInputField->text(), "kunde@example.com");
  EXPECT_TRUE(log.Contains("Price request not sent: Timed out"));
  for (const auto& line : log.lines()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

// Every other failure says so the same way: no thank-you, no analytics event, no password.
TEST_F(PriceRequestRelay, FailuresShowTheFailureDialog) {
  // Both relays live for the whole test, because the table holds their ports and the final checks
  // ask each whether it received anything.
  testing_support::SmtpRelay relay(Secure(), out.path());
  testing_support::SmtpRelay plain({}, out.path());
  const struct {
    const char* name;
    int port;
    std::string password;
    const char* town;  // the reseller
  } cases[] = {
      {"login refused", relay.port(), "not-the-key", "München"},
      {"relay without TLS", plain.port(), kPassword, "München"},
      {"relay unreachable", testing_support::FreeLoopbackPort(), kPassword, "München"},
  };
  // One capture spans all the failures, so the last loop looks for the password in the log lines
  // of each of them.
  platform::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseRelay(c.port, c.password, ca_->caCertificate());
    SelectReseller(c.town);
    Fill("kunde@example.com", "", true);
    TapSend();
    ASSERT_TRUE(RunUntilReal([&] { return Dialog() != nullptr; }, 10s));
    EXPECT_EQ(Dialog()->_titleText->text(), T("SEND_FAILED_DIALOG_TITLE"));
    Settle();
    // Closed before the next row, since the wait above would otherwise end at once on the old
    // dialog.
    Dialog()->OnDoneButton();
    Settle();
  }
  // A port that is more than a number is refused by its key, never taken for the number it starts with.
  UseRelay(relay.port(), kPassword, ca_->caCertificate());
  // With port 2525, say, the setting becomes "2525junk". A parser that stops at the first letter
  // would read 2525, reach the working relay and deliver the mail, so the failure dialog shows
  // that the whole text was checked.
  const std::string port = std::to_string(relay.port()) + "junk";
  app->settings().Set("OrderMailSettings.smtpPort", port);
  SelectReseller("München");
  Fill("kunde@example.com", "", true);
  TapSend();
  ASSERT_TRUE(RunUntilReal([&] { return Dialog() != nullptr; }, 5s));
  EXPECT_EQ(Dialog()->_titleText->text(), T("SEND_FAILED_DIALOG_TITLE"));
  EXPECT_TRUE(log.Contains("Price request not sent: setting OrderMailSettings.smtpPort: \"" + port +
                           "\" is not a whole number"));
  Settle();
  Dialog()->OnDoneButton();
  Settle();
  // A reseller whose address cannot take mail.
  UseRelay(relay.port(), kPassword, ca_->caCertificate());
  SelectReseller("München");
  // The entry is changed in place in the model's list, after the choice, so the selection itself
  // stays valid and just the recipient's address is bad.
  const int idx = model().selectedResellerIdx();
  (*model().resellers())[static_cast<size_t>(idx)].email = "keine Adresse";
  // No Fill is needed: after a failed send the form still holds the address and the consent from
  // the case before.
  TapSend();
  ASSERT_TRUE(RunUntilReal([&] { return Dialog() != nullptr; }, 5s));
  EXPECT_EQ(Dialog()->_titleText->text(), T("SEND_FAILED_DIALOG_TITLE"));
  // Covers all the cases above at once, including those where the relay itself was working and
  // reachable.
  EXPECT_TRUE(relay.Received().empty());
  EXPECT_TRUE(plain.Received().empty());
  EXPECT_EQ(analyticsLines("TrackSendEmail"), 0u);
  for (const auto& line : log.lines()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

}  // namespace
