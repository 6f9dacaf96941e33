/*
 * Builds the reward screens of the menu in two stages: registration gives the runtime one builder
 * per template, and a later call instantiates those templates and wires their buttons. Each
 * builder creates a tree of UI nodes, puts the behaviour component and a small layout component on
 * its root, and hands the behaviour component the texts and objects it will change. The layout
 * components carry button pointers from the first stage to the second, where the click listeners
 * are attached. Registration must come before instantiation, and the builders registered together
 * share one sprite set. Closing goes through hideScreen, while the gift button opens the free
 * rewards screen by activating it.
 */
#include "Content/Layouts/Rewards/RewardsLayout.h"

#include "Content/Layouts/Common/HudSprites.h"
#include "Content/Layouts/Common/ScreenAnimation.h"
#include "Content/Layouts/Common/UiBuilder.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Source/DataControl/GameData.h"
#include "Source/DevTools/EditorOnly.h"
#include "Source/Rewards/AskForRatingModule.h"
#include "Source/Rewards/CashDiamondPopup.h"
#include "Source/Rewards/ClaimDailyRewardReferences.h"
#include "Source/Rewards/DailyRewardSlot.h"
#include "Source/Rewards/DailyRewards.h"
#include "Source/Rewards/FreeRewardsManager.h"
#include "Source/Rewards/ShareGame.h"
#include "Source/Rewards/TestLocalNotifiation.h"
#include "Source/UI/Behaviours/PanelTweenAnimation.h"
#include "Source/UI/Menu/BackButtonHandle.h"

#include <memory>
#include <string>

namespace velkora {

using namespace ui;
using engine::SceneObject;
using engine::TextAnchor;

namespace {

// Backgrounds of the three looks of a day slot. The green of the done look is used again for the
// tick that replaces a claimed social card.
constexpr vec4 kSlotActive{0.95f, 0.62f, 0.08f, 1.0f};
constexpr vec4 kSlotGrey{0.24f, 0.26f, 0.31f, 1.0f};
constexpr vec4 kSlotDone{0.16f, 0.55f, 0.3f, 1.0f};
constexpr vec4 kCard{0.14f, 0.2f, 0.32f, 1.0f};

// On each screen's root: the controls the scene wires.
class DailyRewardLayout : public engine::Component {
public:
    // These pointers are filled while the template is built and read once when the listeners are
    // attached. The first two buttons sit in the main window, the third in the claim pop-up nested
    // under the same screen.
    engine::Button* claim = nullptr;
    engine::Button* close = nullptr;
    engine::Button* popupOk = nullptr;
};

class FreeRewardsLayout : public engine::Component {
public:
    engine::Button* freeClick = nullptr;
    engine::Button* video = nullptr;
    engine::Button* facebook = nullptr;
    engine::Button* twitter = nullptr;
    engine::Button* close = nullptr;
};

class RewardClaimedLayout : public engine::Component {
public:
    engine::Button* ok = nullptr;
};

class RatingLayout : public engine::Component {
public:
    engine::Button* rate = nullptr;
    engine::Button* later = nullptr;
    engine::Button* never = nullptr;
};

class RewardButtonsLayout : public engine::Component {
public:
    engine::Button* freeRewards = nullptr;
    engine::Button* share = nullptr;
};

// Offsets are measured from the anchor with y growing downward, so a control at the top right
// moves inward with a negative x and a positive y, and one at the bottom with a negative y.
engine::Button* closeButton(UiBuilder& ui, SceneObject* window) {
    return ui.button("Close", tf(window), kTopRight, {-36.0f, 36.0f}, {52.0f, 52.0f}, nullptr, "IconClose",
                     kButtonQuiet);
}

// An icon with an amount beside it, centred at `pos` of `parent`.
engine::Text* amountRow(UiBuilder& ui, const char* name, SceneObject* parent, vec2 pos, const char* icon,
                        vec4 iconColour, int size, SceneObject** rowOut = nullptr) {
    // The icon and the row grow with the text size.
    const float side = size * 1.25f;
    // For size 36 the icon side is 45 and the row is 252 wide. The text begins 72 from the left
    // edge and keeps the remaining 180, so a longer amount needs a larger factor here.
    const float width = size * 7.0f;
    SceneObject* row = ui.node(name, tf(parent), kTop, pos, {width, side + 8.0f}, {0.5f, 0.5f});
    ui.image(ui.node("Icon", tf(row), kLeft, {side * 0.75f, 0.0f}, {side, side}), icon, iconColour);
    engine::Text* text = ui.text(ui.node("Amount", tf(row), kLeft, {side * 1.6f, 0.0f},
                                         {width - side * 1.6f, side + 8.0f}, {0.0f, 0.5f}),
                                 size, TextAnchor::MiddleLeft, kWhite, "0", true);
    text->setWrap(false); // an amount is one line
    // Callers that show or hide the icon and amount together ask for the row. The others leave
    // this null and get just the text.
    if (rowOut) {
        *rowOut = row;
    }
    return text;
}

// Unlike the other dialogs built here, this screen is returned active; only its claim pop-up
// starts hidden.
SceneObject* buildDailyReward(engine::Runtime& r, HudSprites& sprites) {
    UiBuilder ui(r, sprites);
    // ui.modal sets this to the inner window. Visible content hangs from the window, while the
    // components go on the screen root, where getComponent looks for them later.
    SceneObject* window = nullptr;
    SceneObject* screen =
        ui.modal(kDailyRewardTemplate, nullptr, {1060.0f, 480.0f}, window, "REWARDS/DAILY_TITLE");
    auto* layout = screen->addComponent<DailyRewardLayout>();
    auto* daily = screen->addComponent<DailyRewards>();
    ui.term(ui.node("Hint", tf(window), kTop, {0.0f, 80.0f}, {900.0f, 36.0f}, {0.5f, 0.0f}),
            "REWARDS/DAILY_HINT", 24, TextAnchor::MiddleCenter, kCaption);

    // Indexed by day, so it needs an entry for each of the kDays days. A day whose cash value is
    // not above zero is drawn as a diamond day.
    const auto& cash = GameData::rewardCashValues();
    for (int i = 0; i < DailyRewards::kDays; ++i) {
        const std::string name = "Day" + std::to_string(i + 1);
        // Index 3 sits in the centre and the first slot at -426. The step of 142 leaves 14 between
        // slots 128 wide. The 3 is the middle of a row of seven, so a different number of days
        // needs another centre and perhaps a wider window.
        SceneObject* o =
            ui.node(name.c_str(), tf(window), kCentre, {(i - 3) * 142.0f, 10.0f}, {128.0f, 180.0f});
        auto* slot = o->addComponent<DailyRewardSlot>();
        const bool isCash = cash[static_cast<size_t>(i)] > 0;
        const char* icon = isCash ? "IconCash" : "IconDiamond";
        const vec4 iconColour = isCash ? kWhite : kDiamond;
        // Each row ties a look to the slot members that receive its object and its amount text.
        // The addresses let one loop fill fields of different names; a null amount marks the look
        // that shows a check mark instead of a reward.
        struct Group {
            const char* name;
            vec4 colour;
            SceneObject** out;
            engine::Text** amount;
        } groups[] = {{"Active", kSlotActive, &slot->activeGroup, &slot->txtActiveAmount},
                      {"Disabled", kSlotGrey, &slot->disabledGroup, &slot->txtDisabledAmount},
                      {"Done", kSlotDone, &slot->activeDoneGroup, nullptr}};
        // The groups are stretched over the same slot and overlap, so they are meant to be seen
        // one at a time.
        for (const Group& g : groups) {
            SceneObject* group = ui.stretch(g.name, tf(o));
            ui.image(group, "PanelRounded", g.colour);
            if (g.amount) {
                ui.image(ui.node("Icon", tf(group), kCentre, {0.0f, 4.0f}, {56.0f, 56.0f}), icon, iconColour);
                *g.amount = ui.text(ui.node("Amount", tf(group), kBottom, {0.0f, -26.0f}, {120.0f, 36.0f}),
                                    28, TextAnchor::MiddleCenter, kWhite, "0", true);
            } else {
                ui.image(ui.node("Icon", tf(group), kCentre, {0.0f, 4.0f}, {64.0f, 64.0f}), "IconCheck",
                         kWhite);
            }
            *g.out = group;
        }
        // Day index 0 gives REWARDS/DAY_1. The caption is a child of the slot and not of a group,
        // so it does not depend on which look is shown.
        const std::string term = "REWARDS/DAY_" + std::to_string(i + 1);
        ui.term(ui.node("Caption", tf(o), kTop, {0.0f, 22.0f}, {120.0f, 32.0f}), term.c_str(), 24,
                TextAnchor::MiddleCenter, kWhite, true);
        // Called only after the loop above, when the group and text pointers of the slot have been
        // set.
        slot->SetState(DailyRewardSlot::RewardState::GREY);
        // Slots are added in day order, so position i in this list is the slot named Day i + 1 and
        // matches entry i of the cash values.
        daily->dailyRewardSlots.push_back(slot);
    }
    layout->claim = ui.button("Claim", tf(window), kBottom, {0.0f, -60.0f}, {260.0f, 72.0f}, "REWARDS/CLAIM");
    layout->close = closeButton(ui, window);

    // The claim pop-up covers the panel; its button closes both.
    SceneObject* popupWindow = nullptr;
    // Parented to the screen and not to the window, so hiding the screen takes the pop-up with it.
    SceneObject* popup =
        ui.modal("ClaimPopup", tf(screen), {480.0f, 300.0f}, popupWindow, "REWARDS/DAILY_CLAIMED");
    auto* refs = popup->addComponent<ClaimDailyRewardReferences>();
    // Both icons occupy the same spot beside the amount, so no more than one should be active.
    // Cash is the initial choice and the diamond starts switched off.
    refs->imgCash = ui.node("CashIcon", tf(popupWindow), kCentre, {-90.0f, -6.0f}, {64.0f, 64.0f});
    ui.image(refs->imgCash, "IconCash", kWhite);
    refs->imgDiamond = ui.node("DiamondIcon", tf(popupWindow), kCentre, {-90.0f, -6.0f}, {64.0f, 64.0f});
    ui.image(refs->imgDiamond, "IconDiamond", kDiamond);
    refs->imgDiamond->setActive(false);
    // The pivot is on the left edge, so the text box starts beside the icon and extends to the
    // right. It stays empty until an amount is written.
    daily->popuptext =
        ui.text(ui.node("Amount", tf(popupWindow), kCentre, {-46.0f, -6.0f}, {220.0f, 70.0f}, {0.0f, 0.5f}),
                48, TextAnchor::MiddleLeft, kAccent, "", true);
    layout->popupOk = ui.button("Ok", tf(popupWindow), kBottom, {0.0f, -52.0f}, {200.0f, 60.0f}, "IAP/OK");
    popup->setActive(false);
    daily->claimpopup = popup;
    daily->claimDailyRewardReferences = refs;
    animateScreen(screen);
    return screen;
}

// One card of the free rewards panel: a button with its caption, icon, amounts and action line.
engine::Button* card(UiBuilder& ui, const char* name, SceneObject* window, float x, const char* caption,
                     const char* icon, engine::Text** cashText, engine::Text** diamondText,
                     const char* action, engine::Text** actionText) {
    // The button gets no caption or icon of its own; they are added below as children, so the
    // whole card is the click area.
    engine::Button* b =
        ui.button(name, tf(window), kCentre, {x, 24.0f}, {214.0f, 280.0f}, nullptr, nullptr, kCard);
    SceneObject* o = &b->sceneObject();
    ui.term(ui.node("Caption", tf(o), kTop, {0.0f, 28.0f}, {200.0f, 40.0f}), caption, 24,
            TextAnchor::MiddleCenter, kWhite, true);
    ui.image(ui.node("Icon", tf(o), kTop, {0.0f, 92.0f}, {64.0f, 64.0f}), icon, kAccent);
    *cashText = amountRow(ui, "Cash", o, {0.0f, 150.0f}, "IconCash", kWhite, 26);
    // A null diamondText leaves out the second row, as on the video card, which pays only cash
    // here. cashText has no such check and must point to a valid variable.
    if (diamondText) {
        *diamondText = amountRow(ui, "Diamonds", o, {0.0f, 190.0f}, "IconDiamond", kDiamond, 26);
    }
    engine::Text* line = ui.term(ui.node("Action", tf(o), kBottom, {0.0f, -30.0f}, {200.0f, 40.0f}), action,
                                 26, TextAnchor::MiddleCenter, kAccent, true);
    // Only a caller that changes the line later needs the pointer; the free gift card keeps it
    // because a countdown shares that place.
    if (actionText) {
        *actionText = line;
    }
    return b;
}

// Shown in place of a social card once its reward is claimed.
SceneObject* tick(UiBuilder& ui, const char* name, SceneObject* window, float x) {
    // Position and size repeat those of a card, so with the same x the tick covers exactly the
    // card's place.
    SceneObject* o = ui.node(name, tf(window), kCentre, {x, 24.0f}, {214.0f, 280.0f});
    ui.image(o, "PanelRounded", kSlotDone);
    ui.image(ui.node("Icon", tf(o), kCentre, {0.0f, -20.0f}, {80.0f, 80.0f}), "IconCheck", kWhite);
    ui.term(ui.node("Caption", tf(o), kBottom, {0.0f, -40.0f}, {200.0f, 40.0f}), "REWARDS/CLAIMED", 26,
            TextAnchor::MiddleCenter, kWhite, true);
    // Starts hidden, since it would otherwise overlap the card that can still be clicked.
    o->setActive(false);
    return o;
}

// Lays out four cards 230 apart, at -345, -115, 115 and 345. With a width of 214 this leaves 16
// between neighbours.
SceneObject* buildFreeRewards(engine::Runtime& r, HudSprites& sprites) {
    UiBuilder ui(r, sprites);
    SceneObject* window = nullptr;
    SceneObject* screen =
        ui.modal(kFreeRewardsTemplate, nullptr, {1000.0f, 460.0f}, window, "REWARDS/FREE_TITLE");
    auto* layout = screen->addComponent<FreeRewardsLayout>();
    auto* rewards = screen->addComponent<FreeRewardsManager>();
    layout->freeClick =
        card(ui, "FreeClick", window, -345.0f, "REWARDS/FREE_GIFT", "IconGift", &rewards->freeclickCash,
             &rewards->freeclickDiamonds, "REWARDS/CLAIM", &rewards->freeclickclaimtext);
    // The countdown takes the action line's place while it runs.
    SceneObject* freeCard = &layout->freeClick->sceneObject();
    // Uses the same anchor, offset and box as the action line made by card(). If that line moves,
    // this one must move with it.
    rewards->freeclicktimer =
        ui.text(ui.node("Timer", tf(freeCard), kBottom, {0.0f, -30.0f}, {200.0f, 40.0f}), 28,
                TextAnchor::MiddleCenter, kCaption, "00:00:00", true);
    // Hidden at first so that it does not draw over the claim text. Whoever shows one of the two
    // must hide the other.
    rewards->freeclicktimer->sceneObject().setActive(false);
    layout->video = card(ui, "Video", window, -115.0f, "REWARDS/VIDEO", "IconPlay", &rewards->rewardvideoCash,
                         nullptr, "REWARDS/WATCH", nullptr);
    layout->facebook = card(ui, "Facebook", window, 115.0f, "REWARDS/FACEBOOK", "IconStar",
                            &rewards->facebookCash, &rewards->facebookDiamonds, "REWARDS/VISIT", nullptr);
    layout->twitter = card(ui, "Twitter", window, 345.0f, "REWARDS/TWITTER", "IconStar",
                           &rewards->twitterCash, &rewards->twitterDiamonds, "REWARDS/VISIT", nullptr);
    // The manager receives the root objects of the cards and not their Button components, so
    // switching one off removes the icon, amounts and captions too.
    rewards->freeclickBtn = freeCard;
    rewards->rewardvideoBtn = &layout->video->sceneObject();
    rewards->facebookBtn = &layout->facebook->sceneObject();
    rewards->twitterBtn = &layout->twitter->sceneObject();
    // The x values must equal those of the Facebook and Twitter cards above, because each tick
    // stands in for its card.
    rewards->fbtick = tick(ui, "FacebookClaimed", window, 115.0f);
    rewards->twittick = tick(ui, "TwitterClaimed", window, 345.0f);
    layout->close = closeButton(ui, window);
    animateScreen(screen);
    // Stays inactive until the gift button on the garage layer activates it.
    screen->setActive(false);
    return screen;
}

// One screen serves rewards in cash, diamonds or both: each currency has its own row, and the
// popup component holds both the text and the row object.
SceneObject* buildRewardClaimed(engine::Runtime& r, HudSprites& sprites) {
    UiBuilder ui(r, sprites);
    SceneObject* window = nullptr;
    SceneObject* screen =
        ui.modal(kRewardClaimedTemplate, nullptr, {480.0f, 320.0f}, window, "REWARDS/YOU_GOT");
    auto* layout = screen->addComponent<RewardClaimedLayout>();
    auto* popup = screen->addComponent<CashDiamondPopup>();
    // The last argument stores the whole row in the popup, so an unused currency can be hidden
    // with its icon instead of showing a zero.
    popup->txtCashAmount =
        amountRow(ui, "Cash", window, {40.0f, 125.0f}, "IconCash", kWhite, 36, &popup->cashGroup);
    popup->txtDiamondAmount =
        amountRow(ui, "Diamonds", window, {40.0f, 180.0f}, "IconDiamond", kDiamond, 36, &popup->diamondGroup);
    layout->ok = ui.button("Ok", tf(window), kBottom, {0.0f, -52.0f}, {200.0f, 60.0f}, "IAP/OK");
    animateScreen(screen);
    screen->setActive(false);
    return screen;
}

SceneObject* buildRating(engine::Runtime& r, HudSprites& sprites) {
    UiBuilder ui(r, sprites);
    SceneObject* window = nullptr;
    SceneObject* screen = ui.modal(kRatingTemplate, nullptr, {680.0f, 340.0f}, window, "REWARDS/RATE_TITLE");
    auto* layout = screen->addComponent<RatingLayout>();
    screen->addComponent<AskForRatingFunctions>();
    engine::Text* message =
        ui.term(ui.node("Message", tf(window), kTop, {0.0f, 90.0f}, {600.0f, 90.0f}, {0.5f, 0.0f}),
                "REWARDS/RATE_MESSAGE", 26, TextAnchor::MiddleCenter, kWhite);
    // The message may take several lines within its box 600 wide and 90 high, so wrapping is
    // switched on, the opposite of the amount rows.
    message->setWrap(true);
    layout->rate = ui.button("Rate", tf(window), kBottom, {-210.0f, -60.0f}, {190.0f, 64.0f}, "REWARDS/RATE",
                             "IconStar");
    // The three buttons are 190 wide and 210 apart, which leaves 20 between them. A longer
    // translation has to fit that width.
    layout->later = ui.button("Later", tf(window), kBottom, {0.0f, -60.0f}, {190.0f, 64.0f}, "REWARDS/LATER",
                              nullptr, kButtonQuiet);
    layout->never = ui.button("Never", tf(window), kBottom, {210.0f, -60.0f}, {190.0f, 64.0f},
                              "REWARDS/NEVER", nullptr, kButtonQuiet);
    animateScreen(screen);
    screen->setActive(false);
    return screen;
}

// This is a plain stretched layer and not a modal window. It is returned active, so its buttons
// appear together with the layer it is placed on.
SceneObject* buildRewardButtons(engine::Runtime& r, HudSprites& sprites) {
    UiBuilder ui(r, sprites);
    SceneObject* root = ui.stretch(kRewardButtonsTemplate, nullptr);
    auto* layout = root->addComponent<RewardButtonsLayout>();
    root->addComponent<ShareGame>();
    // Beside the garage screen's settings button, clear of the car's title.
    layout->freeRewards =
        ui.button("FreeRewards", tf(root), kTopLeft, {136.0f, 50.0f}, {68.0f, 68.0f}, nullptr, "IconGift");
    layout->share = ui.button("Share", tf(root), kTopLeft, {250.0f, 50.0f}, {136.0f, 60.0f}, "REWARDS/SHARE",
                              nullptr, kButtonQuiet);
    return root;
}

// Accepts a null object and returns null for it, so a failed instantiation and an absent component
// are handled by the same test at the call site. It works for any component type, not just the
// layouts.
template <class T> T* layoutOf(SceneObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

} // namespace

void registerRewardLayouts(engine::Runtime& runtime) {
    // Each registered lambda holds a copy of this shared pointer, so the sprites outlive this
    // function and last as long as any of the templates that use them.
    auto sprites = std::make_shared<HudSprites>();
    const struct {
        const char* name;
        SceneObject* (*build)(engine::Runtime&, HudSprites&);
    } templates[] = {{kDailyRewardTemplate, buildDailyReward},
                     {kFreeRewardsTemplate, buildFreeRewards},
                     {kRewardClaimedTemplate, buildRewardClaimed},
                     {kRatingTemplate, buildRating},
                     {kRewardButtonsTemplate, buildRewardButtons}};
    for (const auto& t : templates) {
        // The function pointer is copied because the table is local to this function; a lambda
        // holding a reference to the row would dangle once registration returns.
        auto build = t.build;
        runtime.registerTemplate(t.name, [sprites, build](engine::Runtime& r) { return build(r, *sprites); });
    }
}

void buildRewardScreens(engine::Runtime& r, MenuScreensLayout& menus) {
    // Both layers are needed: one takes the dialogs, the other the entry buttons. If either is
    // null, nothing is created or wired.
    if (!menus.rewardsLayer || !menus.garageLayer) {
        return;
    }
    // The scope lasts until the function returns, so it covers the wiring below as well as the
    // instantiation.
    engine::Runtime::BuildScope scope(r);
    engine::Transform* layer = menus.rewardsLayer;
    SceneObject* daily = r.instantiate(kDailyRewardTemplate, layer);
    SceneObject* free = r.instantiate(kFreeRewardsTemplate, layer);
    SceneObject* claimed = r.instantiate(kRewardClaimedTemplate, layer);
    SceneObject* rating = r.instantiate(kRatingTemplate, layer);
    // The entry buttons go on the garage layer, apart from the dialogs, so that they belong to the
    // garage screen.
    SceneObject* buttons = r.instantiate(kRewardButtonsTemplate, menus.garageLayer);

    // Each screen is wired only if its layout is found, so one absent screen does not stop the
    // others. The listeners keep raw pointers to the screens and components, which must therefore
    // live as long as the buttons can be clicked.
    if (auto* l = layoutOf<DailyRewardLayout>(daily)) {
        DailyRewards* rewards = daily->getComponent<DailyRewards>();
        engine::Button* claim = l->claim;
        claim->onClick.addListener([rewards, claim] {
            rewards->ClickedClaim();
            // Read after the claim has been tried: the button is disabled if claimedNow() reports
            // true and stays clickable otherwise.
            claim->setInteractable(!rewards->claimedNow());
        });
        l->close->onClick.addListener([daily] { hideScreen(daily); });
        // Hides the whole daily screen and not just the pop-up, so one press returns the player to
        // the garage.
        l->popupOk->onClick.addListener([daily] { hideScreen(daily); });
    }
    if (auto* l = layoutOf<FreeRewardsLayout>(free)) {
        FreeRewardsManager* rewards = free->getComponent<FreeRewardsManager>();
        // Both members refer to the same screen, first as the object to show and then as the
        // component that fills in its amounts. They are set before the claim buttons get their
        // listeners, so no click can reach the manager without them.
        rewards->claimdialog = claimed;
        rewards->cashDiamondPopup = layoutOf<CashDiamondPopup>(claimed);
        l->freeClick->onClick.addListener([rewards] { rewards->ClaimFreeClick(); });
        l->video->onClick.addListener([rewards] { rewards->ClaimVideo(); });
        l->facebook->onClick.addListener([rewards] { rewards->ClaimFacebook(); });
        l->twitter->onClick.addListener([rewards] { rewards->ClaimTwitter(); });
        l->close->onClick.addListener([free] { hideScreen(free); });
    }
    if (auto* l = layoutOf<RewardClaimedLayout>(claimed)) {
        l->ok->onClick.addListener([claimed] { hideScreen(claimed); });
    }
    if (auto* l = layoutOf<RatingLayout>(rating)) {
        auto* functions = rating->getComponent<AskForRatingFunctions>();
        l->rate->onClick.addListener([functions, rating] {
            functions->OpenUrl();
            hideScreen(rating);
        });
        // Later only closes the panel and calls nothing on the rating functions, whereas the other
        // two choices act first and then close it.
        l->later->onClick.addListener([rating] { hideScreen(rating); });
        l->never->onClick.addListener([functions, rating] {
            functions->NeverShowAgain();
            hideScreen(rating);
        });
    }
    // The back key closes the topmost of them first.
    if (auto* back = menus.garageLayer->sceneObject().getComponent<BackButtonHandle>()) {
        // Appended after the dialogs already listed, in the order of creation. The claimed screen
        // follows the free rewards screen, over which it opens.
        back->dialogs.insert(back->dialogs.end(), {daily, free, claimed, rating});
    }
    // The module outlives the scene; it finds this scene's panel here.
    layer->sceneObject().addComponent<AskForRatingReferences>()->panel = rating;

    // With --dev the reminder is tried out 10 s after the garage opens.
    if (DailyRewards* rewards = layoutOf<DailyRewards>(daily)) {
        // Created only when the daily rewards component exists, because the listener below calls
        // it through a captured pointer.
        SceneObject* test = r.createObject("TestNotification", layer);
        test->addComponent<EditorOnly>();
        test->addComponent<PushNotificator>();
        test->addComponent<TestLocalNotifiation>()->onStart.addListener(
            [rewards] { rewards->TestLocalNotification(); });
    }

    if (auto* l = layoutOf<RewardButtonsLayout>(buttons)) {
        auto* share = buttons->getComponent<ShareGame>();
        // The free rewards screen is captured as it is, even if it is null, so this button relies
        // on its template having been registered.
        l->freeRewards->onClick.addListener([free] { free->setActive(true); });
        l->share->onClick.addListener([share] { share->DoShare(); });
    }
}

} // namespace velkora
