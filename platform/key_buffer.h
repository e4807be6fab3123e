// The keyboard buffer, as the BIOS kept one, for every realisation that reads
// ahead: key bytes in the order they came, each key stored whole or not at all
// (half an extended key would make the next key's byte its scan code), and
// beside them the events of the mouse keys among them, in their order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pc_key.h"
#include "platform/platform.h"

template <std::size_t Bytes, std::size_t Events>
struct KeyBuffer {
    std::array<uint8_t, Bytes> bytes{};
    std::size_t head = 0;
    std::size_t count = 0;
    std::array<MouseEvent, Events> events{};
    std::size_t event_head = 0;
    std::size_t event_count = 0;
    MouseEvent last_event{};
};

template <std::size_t B, std::size_t E>
bool key_buffer_has_room(const KeyBuffer<B, E>& buffer, PcKey key) {
    return buffer.count + static_cast<std::size_t>(key.length) <= B;
}

// False, and nothing stored, when the key does not fit whole.
template <std::size_t B, std::size_t E>
bool key_buffer_push(KeyBuffer<B, E>& buffer, PcKey key) {
    if (!key_buffer_has_room(buffer, key)) return false;
    for (int i = 0; i < key.length; ++i) buffer.bytes[(buffer.head + buffer.count++) % B] = key.bytes[i];
    return true;
}

// The mouse key, 0 and mouse_scan_code, with its event; false, and nothing
// stored, when either finds no room.
template <std::size_t B, std::size_t E>
bool key_buffer_push_mouse(KeyBuffer<B, E>& buffer, const MouseEvent& event) {
    constexpr PcKey mouse = extended_key(mouse_scan_code);
    if (buffer.event_count == E || !key_buffer_has_room(buffer, mouse)) return false;
    buffer.events[(buffer.event_head + buffer.event_count++) % E] = event;
    return key_buffer_push(buffer, mouse);
}

// The oldest byte; the buffer must hold one.
template <std::size_t B, std::size_t E>
uint8_t key_buffer_take(KeyBuffer<B, E>& buffer) {
    uint8_t byte = buffer.bytes[buffer.head];
    buffer.head = (buffer.head + 1) % B;
    --buffer.count;
    return byte;
}

// The oldest mouse event, taken; when there is none, the last one taken again.
template <std::size_t B, std::size_t E>
MouseEvent key_buffer_take_mouse(KeyBuffer<B, E>& buffer) {
    if (buffer.event_count == 0) return buffer.last_event;
    buffer.last_event = buffer.events[buffer.event_head];
    buffer.event_head = (buffer.event_head + 1) % E;
    --buffer.event_count;
    return buffer.last_event;
}
