// The class item file: two bytes the programs carry unchanged, the class
// description, "^" ending it, and a rest the programs copy unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

constexpr std::size_t class_item_head_size = 2;
constexpr char description_end = '^';
constexpr std::size_t class_title_size = 38;  // the most of the description a title shows

struct class_item {
    std::array<std::uint8_t, class_item_head_size> head{};
    std::string description;
    std::vector<std::uint8_t> rest;  // everything after the "^"
};

// The class title: the bytes from offset 2 up to the first "^", at most 38
// characters, never past the data; `title` (room for class_title_size + 1)
// receives them and a NUL.
void class_title_from(const std::uint8_t* data, std::size_t length, char* title);

// Splits a whole item file. False when the data is shorter than the head or
// holds no "^" after it; `item` is then unchanged.
bool decode_class_item(const std::uint8_t* data, std::size_t length, class_item* item);
std::vector<std::uint8_t> encode_class_item(const class_item& item);

}  // namespace formats
