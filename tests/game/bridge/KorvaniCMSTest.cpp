/*
 * Checks the bridge component against the recording plug-in, one direction at a time. Outgoing
 * calls are compared with the recorded method name and arguments, and with the status line they
 * write. Incoming callbacks are sent by object and method name, as the native side does, and are
 * judged by statusText, the static ready flags and the log. Both directions are tables whose rows
 * share one bridge, so each row resets the state it checks. No frame is stepped, because
 * everything here takes effect inside the call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BridgeFixture.h"
#include "engine/core/Registry.h"
#include "engine/ui/EventSystem.h"

using namespace engine;
using namespace bridgetest;
using game::KorvaniCMS;

namespace {

// One request and its expected traces. When logged is false the status text must be absent from
// the log, so a row also fails if a quiet request starts logging.
struct RequestCase {
    const char* story;
    std::function<void(KorvaniCMS&)> call;
    const char* method;
    std::vector<std::string> arguments;
    const char* status;
    bool logged;
};

// One message from the native side. A row whose status is "before" can still expect logging: the
// callback ignored the word but logged the unchanged status line.
struct CallbackCase {
    const char* callback;
    const char* argument;
    const char* status;  // statusText afterwards ("before" = unchanged)
    bool logged;         // the status line is logged
    bool warns;          // the argument is refused with a warning
};

// Looks at the level only, so the tests do not depend on the wording of a warning.
bool Warned(const LogCapture& log) {
    for (const LogLine& line : log.lines())
        if (line.level == LogLevel::Warning) return true;
    return false;
}

}  // namespace

// The fixture creates the object as "Bridge"; the component renames it when added. The name must
// equal the one given to Listen, since callbacks find their object by it.
TEST_F(BridgeTest, TheObjectTakesTheNameThePluginAddressesAndListens) {
    EXPECT_EQ(cms->gameObject()->name(), "KorvaniCMS");
    EXPECT_EQ(GameObject::Find("KorvaniCMS"), cms->gameObject());
    EXPECT_EQ(recorder->listeners, std::vector<std::string>{"KorvaniCMS"});
    EXPECT_EQ(KorvaniCMS::Instance(), cms);
    EXPECT_EQ(KorvaniCMS::instance.get(), cms);
}

TEST_F(BridgeTest, EachRequestCallsItsPluginMethodAndWritesItsStatus) {
    // Ids travel as decimal text, so -7 is sent as "-7". The two ShowBanner overloads differ: the
    // text one sends its name, the number one sends no argument. GetValueFromServerWithValues(3,
    // 4) sends 3 and 4 but its status shows the stored ids 1 and 2, so the arguments are not
    // stored.
    const RequestCase cases[] = {
        {"action",
         [](KorvaniCMS& c) { c.StartCMSAction("Exit"); },
         "startAction",
         {"Exit"},
         "Kliknut je StartCMSAction za Exit",
         true},
        {"named banner",
         [](KorvaniCMS& c) { c.ShowBanner("banner"); },
         "showBanner",
         {"banner"},
         "Kliknut je ShowBanner",
         true},
        {"banner by id sends no id",
         [](KorvaniCMS& c) { c.ShowBanner(5); },
         "showBanner",
         {},
         "Kliknut je ShowBanner",
         false},
        {"hide banner",
         [](KorvaniCMS& c) { c.HideBanner(); },
         "hideBanner",
         {},
         "Kliknut je HideBanner",
         true},
        {"server time",
         [](KorvaniCMS& c) { c.GetCurrentTimeFromServer(); },
         "getCurrentTimeFromServer",
         {},
         "Kliknuto je GetCurrentTimeFromServer",
         true},
        {"action loaded",
         [](KorvaniCMS& c) { c.IsActionLoaded("Click"); },
         "isActionLoaded",
         {"Click"},
         "Kliknut je isActionLoaded za ID Click",
         true},
        {"named value",
         [](KorvaniCMS& c) { c.GetValueFromServer("Shop", "Price"); },
         "getValue",
         {"Shop", "Price"},
         "Kliknut je GetValueFromServer sa optionName-om: : Shop valueName-om: Price",
         true},
        {"video",
         [](KorvaniCMS& c) { c.IsVideoReady(3); },
         "isVideoReady",
         {"3"},
         "Kliknut je isVideoReady za ID 3",
         false},
        {"interstitial",
         [](KorvaniCMS& c) { c.IsInterstitialReady(-7); },
         "IsInterstitialReady",
         {"-7"},
         "Kliknut je IsInterstitialReady za ID -7",
         false},
        {"ids sent, stored ids shown",
         [](KorvaniCMS& c) { c.GetValueFromServerWithValues(3, 4); },
         "getValueFromServer",
         {"3", "4"},
         "Kliknut je GetValueFromServer sa optionID-jem: 1 , i fieldID-jem: 2",
         false},
        {"stored ids",
         [](KorvaniCMS& c) { c.GetValueFromServer(); },
         "getValueFromServer",
         {"1", "2"},
         "Kliknut je GetValueFromServer sa optionID-jem: 1 , i fieldID-jem: 2",
         false},
        {"show interstitial",
         [](KorvaniCMS& c) { c.ShowKorvaniCMSInterstial(9); },
         "ShowKorvaniCMSInterstitial",
         {"9"},
         "Kliknut je ShowInterstial/VideoAd sa ID-jem: 9",
         false},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.story);
        recorder->requests.clear();
        // Neighbouring rows can expect the same status, as both ShowBanner rows do. Without
        // clearing, the second would pass on the text left by the first.
        cms->statusText.clear();
        cms->SetOptionID(1);
        cms->SetFieldID(2);
        // A new capture for each row, opened after the setters, so that only lines logged by the
        // request itself count.
        LogCapture log;
        c.call(*cms);
        // Must stop the test on failure, because the next lines index the first request.
        ASSERT_EQ(recorder->requests.size(), 1u);
        EXPECT_EQ(recorder->requests[0].method, c.method);
        EXPECT_EQ(recorder->requests[0].arguments, c.arguments);
        EXPECT_EQ(cms->statusText, c.status);
        EXPECT_EQ(log.Contains(c.status), c.logged);
    }
}

TEST_F(BridgeTest, NativeIdIsAskedForWithoutStatusAndVideoAdsAreNotShown) {
    cms->statusText = "before";
    LogCapture log;
    cms->GetNativeID();
    cms->ShowVideoAd(4);
    // Two calls but one recorded request, and statusText keeps its marker through both.
    ASSERT_EQ(recorder->requests.size(), 1u) << "ShowVideoAd sends nothing";
    EXPECT_EQ(recorder->requests[0].method, "getNativeId");
    EXPECT_TRUE(recorder->requests[0].arguments.empty());
    EXPECT_TRUE(log.Contains("GetNativeID"));
    EXPECT_EQ(cms->statusText, "before");
}

TEST_F(BridgeTest, ButtonsReachTheOneArgumentRequestsByName) {
    // Buttons call by name with at most one argument, so the two ids are stored first, as text,
    // and the call without arguments then sends them.
    ASSERT_TRUE(Registry::Call(*cms, "SetOptionID", Value(12)));
    ASSERT_TRUE(Registry::Call(*cms, "SetFieldID", Value(100)));
    EXPECT_EQ(cms->optionID, "12");
    EXPECT_EQ(cms->fieldID, "100");
    ASSERT_TRUE(Registry::Call(*cms, "GetValueFromServer"));
    ASSERT_TRUE(Registry::Call(*cms, "StartCMSAction", Value("Click")));
    ASSERT_TRUE(Registry::Call(*cms, "ShowBanner", Value("banner")));
    ASSERT_TRUE(Registry::Call(*cms, "IsVideoReady", Value(2)));
    // Six calls but four requests: the two setters send nothing. The recorded "banner" also shows
    // that the name ShowBanner reaches the text overload here.
    ASSERT_EQ(recorder->requests.size(), 4u);
    EXPECT_EQ(recorder->requests[0].arguments, (std::vector<std::string>{"12", "100"}));
    EXPECT_EQ(recorder->requests[1].arguments, std::vector<std::string>{"Click"});
    EXPECT_EQ(recorder->requests[2].arguments, std::vector<std::string>{"banner"});
    EXPECT_EQ(recorder->requests[3].arguments, std::vector<std::string>{"2"});
}

TEST_F(BridgeTest, CallbacksByNameSetTheirStatusLines) {
    // Arguments are split at #, and the last part keeps any further #, so "Shop#Url#a#b" gives the
    // value "a#b". Too few parts are refused with a warning. ReturnedValueFromServer puts the
    // value first, then the option and field ids: "5#10#83" is value 5 for option 10, field 83. A
    // pair it does not know, such as 12 and 99, leaves the status alone without a warning. Words
    // are matched exactly, so "ready" is not "Ready".
    const CallbackCase cases[] = {
        {"onCMSReady", "false", "Doslo je do greske, CMS jos uvek nije inicijalizovan!", true,
         false},
        {"onCMSReady", "maybe", "before", true, false},
        {"BannerAlert", "Unavailable", "Banner unavailable!", true, false},
        {"BannerAlert", "Gone", "before", true, false},
        {"VideoADAlert", "Ready", "VIDEO IS READY", true, false},
        {"VideoADAlert", "NotReady", "Video nije dostupan", true, false},
        {"VideoADAlert", "Started", "VIDEO AD STARTED", true, false},
        {"VideoADAlert", "Ended", "VIDEO AD ENDED", true, false},
        {"VideoADAlert", "Reward", "Dobio si nagradu od XXX coin-a", true, false},
        {"VideoADAlert", "ready", "before", true, false},
        {"InterstitialStatus", "Ready#7", "Interstitial sa ID-jem: 7 je dostupan", true, false},
        {"InterstitialStatus", "NotReady#7", "Interstitial sa ID-jem: 7 nije dostupan", true,
         false},
        {"InterstitialStatus", "Shown#7", "before", true, false},
        {"InterstitialStatus", "Ready", "before", false, true},
        {"isActionLoadedResult", "Ready#Click", "Action sa imenom: Click je dostupan", true, false},
        {"isActionLoadedResult", "NotReady#Exit", "Action sa imenom: Exit nije dostupan", true,
         false},
        {"isActionLoadedResult", "", "before", false, true},
        {"ValueFromServer", "Shop#Price#250",
         "Procitana vrednost za option:Shop i field:Price sa servera je: 250", true, false},
        {"ValueFromServer", "Shop#Url#a#b",
         "Procitana vrednost za option:Shop i field:Url sa servera je: a#b", true, false},
        {"ValueFromServer", "Shop#Price", "before", false, true},
        {"ReturnedValueFromServer", "5#12#100", "5 , optionID: 12 , fieldID: 100", false, false},
        {"ReturnedValueFromServer", "5#10#83",
         "Procitana vrednost 1 sa servera je: 5 , za optionID: 10 , za fieldID: 83", false, false},
        {"ReturnedValueFromServer", "5#10#102",
         "Procitana vrednost 2 sa servera je: 5 , za optionID: 10 , za fieldID: 102", false, false},
        {"ReturnedValueFromServer", "5#12#99", "before", false, false},
        {"ReturnedValueFromServer", "5#10", "before", false, true},
        {"RewardFinished", "", "Reward finnished ", true, false},
        {"RewardFinished", "50", "Reward finnished Nagrade : 50", true, false},
        {"CurrentTime", "05.03.2024 14:07:09", "Trenutno vreme na serveru je: 03/05/2024 14:07:09",
         true, false},
        {"CurrentTime", "29.02.2024 23:59:59", "Trenutno vreme na serveru je: 02/29/2024 23:59:59",
         true, false},
        {"CurrentTime", "29.02.2023 10:00:00", "before", false, true},
        {"CurrentTime", "2024-03-05 14:07:09", "before", false, true},
        {"CurrentTime", "05.03.2024 24:00:00", "before", false, true},
        {"CurrentTime", "5.3.2024 14:07:09", "before", false, true},
        {"NativeAdsResults", "3", "before", false, false},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + "(\"" + c.argument + "\")");
        // The marker makes an untouched status visible, and keeps one row's text from satisfying
        // the next.
        cms->statusText = "before";
        LogCapture log;
        // True means that the object and the callback were found, not that the argument was
        // accepted; the refused rows return it too.
        ASSERT_TRUE(SendMessage("KorvaniCMS", c.callback, c.argument));
        // For CurrentTime the input is day.month.year and the output month/day/year, so
        // "05.03.2024" becomes "03/05/2024". The date must exist: 29 February passes in 2024 and
        // is refused in 2023. Hour 24 and days or months without a leading zero are refused as
        // well.
        EXPECT_EQ(cms->statusText, c.status);
        EXPECT_EQ(log.Contains(c.status), c.logged);
        EXPECT_EQ(Warned(log), c.warns);
    }
    // The table sends onCMSReady "false" and "maybe", and BannerAlert without "Ready", so both
    // static flags must still be unset after all the rows.
    EXPECT_FALSE(KorvaniCMS::cmsReady) << "only a ready plug-in sets it";
    EXPECT_FALSE(KorvaniCMS::bannerReady);
    EXPECT_TRUE(recorder->requests.empty()) << "no answer makes a request but onCMSReady true";
}

TEST_F(BridgeTest, ReadyPluginIsRememberedAndAskedForItsNativeIdAtOnce) {
    SendMessage("KorvaniCMS", "onCMSReady", "true");
    EXPECT_TRUE(KorvaniCMS::cmsReady);
    EXPECT_EQ(cms->statusText, "CMS je inicijalizovan :)");
    // Recorded without a frame step: the ready callback asks for the id itself before SendMessage
    // returns.
    ASSERT_EQ(recorder->requests.size(), 1u);
    EXPECT_EQ(recorder->requests[0].method, "getNativeId");
    EXPECT_TRUE(recorder->requests[0].arguments.empty());

    SendMessage("KorvaniCMS", "BannerAlert", "Ready");
    EXPECT_TRUE(KorvaniCMS::bannerReady);
    EXPECT_EQ(cms->statusText, "Banner ready!");

    // The two flags behave differently. cmsReady follows each true or false, while bannerReady,
    // once set, survives "Unavailable".
    SendMessage("KorvaniCMS", "onCMSReady", "false");
    EXPECT_FALSE(KorvaniCMS::cmsReady);
    SendMessage("KorvaniCMS", "BannerAlert", "Unavailable");
    EXPECT_TRUE(KorvaniCMS::bannerReady) << "an unavailable banner does not unset it";
}

TEST_F(BridgeTest, TheNativeSideSwitchesUserInteractionOffAndOn) {
    // The switch acts on the scene's event system, so one must exist before the messages are sent.
    auto* system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    cms->statusText = "before";
    LogCapture log;
    SendMessage("KorvaniCMS", "TurnOffUserInteraction", "");
    // Two things change together and in opposite senses: the override flag goes up while the event
    // system is disabled. Turning interaction on must restore both.
    EXPECT_TRUE(game::Input::overRideNeeded);
    EXPECT_FALSE(system->enabled());
    SendMessage("KorvaniCMS", "TurnOnUserInteraction", "");
    EXPECT_FALSE(game::Input::overRideNeeded);
    EXPECT_TRUE(system->enabled());
    EXPECT_TRUE(log.Contains("TurnOffUserInteraction"));
    EXPECT_TRUE(log.Contains("TurnOnUserInteraction"));
    EXPECT_FALSE(log.Contains("before")) << "the switches do not log the status";
}
