/*
 * Choices for placing lines and for where the ellipsis goes.
 */
#pragma once

namespace platform::ui {

enum class TextAlignment { Leading, Center, Trailing };
enum class TruncationMode { Head, Middle, Tail };

}  // namespace platform::ui
