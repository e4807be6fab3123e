/*
 * Checks a pair of fixed-size rings, one for key bytes and one for mouse events. A key goes in as
 * one byte, or as 0 and a scan code; a mouse key adds its two bytes to the first ring and its
 * details to the second. A reader takes the bytes first and, on meeting the mouse scan code,
 * fetches the event. A push must therefore succeed in full or change nothing, or the two rings
 * would fall out of step.
 */
#include "platform/key_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Empties the buffer of its bytes, so a test can go on with it from there; waiting mouse events
// stay.
template <std::size_t B, std::size_t E>
std::vector<int> taken(KeyBuffer<B, E>& buffer) {
    std::vector<int> bytes;
    while (buffer.count > 0) bytes.push_back(key_buffer_take(buffer));
    return bytes;
}

}  // namespace

TEST(KeyBuffer, AKeyIsStoredWholeOrNotAtAll) {
    KeyBuffer<3, 2> buffer;
    EXPECT_TRUE(key_buffer_push(buffer, plain_key('a')));
    EXPECT_TRUE(key_buffer_push(buffer, extended_key(0x48)));
    // A stored 0 without its scan code would make the reader take the next key's byte for one. The
    // bytes read back below show that the refusal left nothing behind.
    EXPECT_FALSE(key_buffer_push(buffer, extended_key(0x50))) << "one byte of room: no half key";
    EXPECT_EQ(taken(buffer), (std::vector<int>{'a', 0, 0x48}));
    // Round the end of the ring.
    EXPECT_TRUE(key_buffer_push(buffer, extended_key(0x50)));
    EXPECT_TRUE(key_buffer_push(buffer, plain_key('b')));
    EXPECT_EQ(taken(buffer), (std::vector<int>{0, 0x50, 'b'}));
}

TEST(KeyBuffer, AMouseKeyNeedsRoomForItsBytesAndItsEvent) {
    KeyBuffer<3, 2> buffer;
    EXPECT_TRUE(key_buffer_push(buffer, plain_key('a')));
    EXPECT_TRUE(key_buffer_push_mouse(buffer, {MouseButton::left, true, 1, 2}));
    EXPECT_FALSE(key_buffer_push_mouse(buffer, {MouseButton::right, true, 3, 4}));
    EXPECT_EQ(buffer.event_count, 1u) << "an event refused for want of key room is not kept";
    EXPECT_EQ(taken(buffer), (std::vector<int>{'a', 0, mouse_scan_code}));
    EXPECT_EQ(key_buffer_take_mouse(buffer), (MouseEvent{MouseButton::left, true, 1, 2}));
}

TEST(KeyBuffer, MouseEventsComeOutInTheirOrderAndAFullQueueRefusesMore) {
    // The byte ring is made large because each mouse key also puts two bytes there and nothing
    // takes them out in this test. That way the refusals below come from the event queue.
    KeyBuffer<64, 8> buffer;
    const int room = static_cast<int>(buffer.events.size());
    for (int i = 0; i < room; ++i)
        EXPECT_TRUE(key_buffer_push_mouse(buffer, {MouseButton::left, true, i, i}));
    EXPECT_FALSE(key_buffer_push_mouse(buffer, {MouseButton::right, true, 0, 0}));
    // The row serves as a serial number: the first batch counts from 0 and the second from 100, so
    // any event lost or out of order shows.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(key_buffer_take_mouse(buffer).row, i);
    // Round the end of the ring.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(key_buffer_push_mouse(buffer, {MouseButton::left, false, 100 + i, 0}));
    EXPECT_FALSE(key_buffer_push_mouse(buffer, {MouseButton::right, true, 0, 0}));
    for (int i = 3; i < room; ++i) EXPECT_EQ(key_buffer_take_mouse(buffer).row, i);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(key_buffer_take_mouse(buffer).row, 100 + i);
    // Read with none waiting, the last one again.
    EXPECT_EQ(key_buffer_take_mouse(buffer), (MouseEvent{MouseButton::left, false, 102, 0}));
}
