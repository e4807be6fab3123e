// Texts are written in the source as UTF-8 and held as code page 437, one
// byte per screen cell. "…"_cp converts at compile time; a character that
// code page 437 lacks does not compile.
#pragma once

#include <array>
#include <cstddef>

#include "platform/cp437.h"

template <std::size_t N>
struct Utf8Literal {
    char text[N];
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

template <std::size_t N>
consteval std::array<char, N> utf8_to_cp437(const char (&text)[N]) {
    std::array<char, N> out{};
    int length = static_cast<int>(N) - 1;
    std::size_t o = 0;
    for (int i = 0; i < length;) {
        int code = cp437_from_unicode(next_utf8(text, length, i));
        if (code < 0) throw "a character of this text has no code-page-437 form";
        out[o++] = static_cast<char>(code);
    }
    return out;
}

template <Utf8Literal S>
struct Cp437Storage {
    static constexpr std::array<char, sizeof S.text> bytes = utf8_to_cp437(S.text);
};

template <Utf8Literal S>
constexpr const char* operator""_cp() {
    return Cp437Storage<S>::bytes.data();
}
