#pragma once

#include <cstddef>
#include <string>
#include <vector>

/** The files the benchmark loads, each shape made at any size: what the program
    or a HEX writer makes ("plain"), and what a hostile file holds. */
namespace FileShapes
{
/** The text of a shape in at most target bytes: the largest whole repetition of
    its part that fits (at least one). */
using Maker = std::string (*) (size_t target);

struct Shape
{
    const char* name;
    Maker make;
};

const std::vector<Shape>& xmlStore();
const std::vector<Shape>& textStore();
const std::vector<Shape>& settings();
const std::vector<Shape>& hex();

/** The folder the plain settings file remembers. */
constexpr const char* settingsPath = "/srv/sessions/Quenlow";
}
