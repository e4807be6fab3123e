// What a screen reader is told each time the screen is shown: what is new in
// the focus (platform.h's focus_set) since it was last shown. The phrases of
// the focus now that the focus shown then did not hold; before them, those of
// a focus the program left for another place since, which the player would
// have seen go by (a last move, then the end of the game; the item a letter
// chose, then the menu it opened), unless they were just said. A focus set
// again in its own place replaces the one there, which was never seen. So a
// key that changes nothing says nothing.
#pragma once

#include <string>
#include <string_view>

// Each list is phrases one a line, as the focus's words are: plain strings,
// which keep the web page's program small.
struct FocusNews {
    std::string shown;  // the phrases of the focus last shown
    std::string said;   // the phrases said last
    std::string left;   // of the focuses left for another place since it was shown
    std::string now;    // of the focus now
    int row = -1;       // where the focus is now
    int col = -1;
};

// Calls each(phrase) for each phrase of the list, in order, empty ones left out.
template <typename Each>
void for_each_phrase(std::string_view phrases, Each each) {
    while (!phrases.empty()) {
        std::size_t end = phrases.find('\n');
        if (end == std::string_view::npos) end = phrases.size();
        if (end > 0) each(phrases.substr(0, end));
        phrases.remove_prefix(end == phrases.size() ? end : end + 1);
    }
}

inline bool holds_phrase(std::string_view phrases, std::string_view phrase) {
    bool held = false;
    for_each_phrase(phrases, [&](std::string_view one) { held = held || one == phrase; });
    return held;
}

inline void add_phrase(std::string& phrases, std::string_view phrase) {
    if (!phrases.empty()) phrases += '\n';
    phrases += phrase;
}

inline void focus_news_take(FocusNews& news, int row, int col, std::string_view words) {
    if (row != news.row || col != news.col)
        for_each_phrase(news.now, [&news](std::string_view phrase) {
            if (!holds_phrase(news.left, phrase)) add_phrase(news.left, phrase);
        });
    news.now = words;
    news.row = row;
    news.col = col;
}

// A phrase that ends a sentence of its own is followed by a blank, any
// other by a full stop: a screen reader pauses after either.
inline void append_phrase(std::string& said, std::string_view phrase) {
    if (!said.empty()) {
        char last = said.back();
        said += std::string_view(".:?!;,").find(last) == std::string_view::npos ? ". " : " ";
    }
    said += phrase;
}

// As the screen is shown: what is new, empty when nothing is; the focus now
// becomes the one shown.
inline std::string focus_news_shown(FocusNews& news) {
    std::string phrases;
    auto say = [&](std::string_view phrase, bool left) {
        if (holds_phrase(news.shown, phrase) || holds_phrase(phrases, phrase)) return;
        if (left && holds_phrase(news.said, phrase)) return;
        add_phrase(phrases, phrase);
    };
    for_each_phrase(news.left, [&](std::string_view phrase) { say(phrase, true); });
    for_each_phrase(news.now, [&](std::string_view phrase) { say(phrase, false); });
    news.shown = news.now;
    news.left.clear();
    if (phrases.empty()) return "";
    news.said = phrases;
    std::string text;
    for_each_phrase(phrases, [&text](std::string_view phrase) { append_phrase(text, phrase); });
    return text;
}
