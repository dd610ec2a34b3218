/*
 * Opens and closes the shop over the puzzle. The first opening wires the close button and starts
 * building the cards; later ones only refresh coins and buttons. The puzzle's charaObj is hidden
 * meanwhile, and closing refreshes the item counts before onCloseAction runs.
 */
#include "home/shop/ShopModal.h"

#include "home/HomeUi.h"
#include "home/shop/ShopController.h"
#include "puzzle/screen/ItemController.h"
#include "puzzle/screen/PuzzleSceneUI.h"

void ShopModal::Open() {
    ModalBase::Open();
    if (!isInit) {
        eng::Handle<ShopModal> self = HandleAs<ShopModal>();
        if (eng::Button* b = closeBtn.Get())
            b->onClick.AddListener([self] {
                if (ShopModal* m = self.Get()) m->Close();
            });
        if (ShopController* controller = shopController.Get()) StartRoutine(controller->Init());
        isInit = true;
    }
    if (PuzzleSceneUI* ui = PuzzleSceneUI::Instance()) HomeUi::SetShown(ui->charaObj, false);
    if (ShopController* controller = shopController.Get()) controller->UpdateUI();
}

void ShopModal::Close() {
    if (ItemController* items = ItemController::Instance()) items->UpdateItemNumUI();
    if (PuzzleSceneUI* ui = PuzzleSceneUI::Instance()) HomeUi::SetShown(ui->charaObj, true);
    if (onCloseAction) onCloseAction();
    ModalBase::Close();
}
