#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Component;
using engine::Runtime;
using engine::SceneObject;

namespace {

// Notes its enables in a shared list and runs a hook from onEnable, so activation callbacks can
// start other activations and move objects while the runtime walks a hierarchy.
class EnableHook : public Component {
public:
    EnableHook(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    std::function<void()> hook;

protected:
    void onEnable() override {
        log_.push_back(tag_);
        if (hook) {
            auto h = std::move(hook); // once
            h();
        }
    }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

class ActivationWalkTest : public ::testing::Test {
protected:
    SceneObject* make(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = runtime.createObject(name, parent ? &parent->transform() : nullptr);
        o->addComponent<EnableHook>(log, name);
        return o;
    }
    std::vector<std::string> log;
    Runtime runtime;
};

using Names = std::vector<std::string>;

// An enable callback that activates a second, wide hierarchy in the middle of the walk: the
// second walk finishes inside the callback and the first one carries on with the right children.
TEST_F(ActivationWalkTest, ActivationStartedFromACallbackFinishesInsideItAndTheOuterWalkGoesOn) {
    SceneObject* root = make("root");
    SceneObject* a = make("a", root);
    make("a1", a);
    make("b", root);
    make("c", root);
    SceneObject* other = make("other");
    Names expectedOther{"other"};
    for (int i = 0; i < 40; ++i) { // wide enough to outgrow any snapshot storage
        make("o" + std::to_string(i), other);
        expectedOther.push_back("o" + std::to_string(i));
    }
    other->setActive(false);
    root->setActive(false);
    log.clear();

    a->getComponent<EnableHook>()->hook = [other] { other->setActive(true); };
    root->setActive(true);

    Names expected{"root", "a"};
    expected.insert(expected.end(), expectedOther.begin(), expectedOther.end());
    expected.insert(expected.end(), {"a1", "b", "c"});
    EXPECT_EQ(log, expected);
}

// A child moved away by an earlier sibling's callback is not activated through its old parent.
TEST_F(ActivationWalkTest, ChildMovedAwayDuringTheWalkIsSkipped) {
    SceneObject* root = make("root");
    SceneObject* a = make("a", root);
    SceneObject* b = make("b", root);
    make("c", root);
    SceneObject* shelf = runtime.createObject("shelf");
    shelf->setActive(false);
    root->setActive(false);
    log.clear();

    a->getComponent<EnableHook>()->hook = [b, shelf] {
        b->transform().setParent(&shelf->transform(), false);
    };
    root->setActive(true);

    EXPECT_EQ(log, (Names{"root", "a", "c"}));
    EXPECT_FALSE(b->activeInHierarchy());
}

} // namespace
