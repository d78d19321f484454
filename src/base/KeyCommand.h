#pragma once

/// The program's keyboard command codes, made from a key's character code and the state of
/// the Command (Ctrl here) and Shift keys. -1 means no command.
namespace KeyCommand {

enum Code {
    None = -1,
    Delete = 6,
    Copy = 50,
    Cut = 51,
    Paste = 52,
    CommandDown = 100,
    CommandLeft = 101,
    CommandRight = 102,
    CommandUp = 103,
    ShiftCommandDown = 200,
    ShiftCommandLeft = 201,
    ShiftCommandRight = 202,
    ShiftCommandUp = 204,
    CommandForwardDelete = 210,
    SelectAll = 220,
    CloseWindow = 300,
    Escape = 301,
    Minimize = 303,
};

// Character codes of the keys that are not letters.
inline constexpr int Backspace = 8;
inline constexpr int EscapeKey = 27;
inline constexpr int LeftArrow = 28;
inline constexpr int RightArrow = 29;
inline constexpr int UpArrow = 30;
inline constexpr int DownArrow = 31;
inline constexpr int ForwardDelete = 127;

/// `GetKeyCmd`: letters match by their lower-case codes only, so Command-Shift-W is no command.
int GetKeyCmd(int charCode, bool command, bool shift);

} // namespace KeyCommand
