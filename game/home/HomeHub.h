#pragma once

// The home hub's part of the composition root: its screen and dialog templates ("HomeScene",
// "SettingModal", "LifeRecoveryModal", "BegginingModal", "LoginInputName"), which the puzzle
// and login screens take up when they are registered, and the clear dialog's reward rows and
// grants (from the reward table, through claims that survive a failed grant).
void RegisterHomeTemplates();
