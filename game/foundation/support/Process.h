#pragma once

// The result of a step that ends later: a dialog's answer, an item use, a swap.
enum class Process : int { NOW = 0, FAILED = 1, COMPLETED = 2 };
