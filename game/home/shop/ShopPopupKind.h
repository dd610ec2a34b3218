#pragma once

// The badge of a shop card; a value other than None is the index of its badge on the card.
enum class ShopPopupKind { None = -1, Sale = 0, Popular = 1, GoodValue = 2 };
