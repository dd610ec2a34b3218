/*
 * Starts the shop screen: the first start wires the back button and waits until the controller's
 * Init has ended, later starts skip both, and the header is initialised again at each start.
 */
#include "home/shop/ShopScene.h"

#include "foundation/shell/SceneManager.h"
#include "home/header/HomeHeader.h"
#include "home/shop/ShopController.h"

eng::Routine ShopScene::SceneStart() {
    if (!isInit) {
        if (eng::Button* b = backButton.Get())
            b->onClick.AddListener([] {
                if (SceneManager* manager = SceneManager::Instance())
                    manager->SetScene(SceneName::HOME, SceneName::NONE);
            });
        if (ShopController* controller = shopController.Get()) {
            eng::Routine build = controller->Init();
            co_await build;
        }
        isInit = true;
    }
    if (HomeHeader* header = homeHeader.Get()) co_await header->Init();
}

eng::Routine ShopScene::SceneEnd() { co_await eng::NextFrame(); }
