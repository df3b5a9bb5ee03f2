/*
 * Holds the poster credits as a constant array with static storage, so the span from PosterTable()
 * stays valid for the program's run. zoltPosterInfo::Create scans it from the start and takes the
 * first row whose picture matches, so row order decides which row wins if a name repeats. Each
 * row's publisher also picks the card: only rows whose publisher equals kSpecialPublisher,
 * ignoring case, get the special card and its line offsets.
 */
#include "zolt/shell/PosterInfo.h"

// One row per wall picture, in the order of the picture sets: the twelve landscape posters
// ("pic_l1.bmp" .. "pic_l12.bmp"), then the eighteen portrait ones ("pic_p1.bmp" ..
// "pic_p18.bmp"). Every poster the building can hang has its credits and no row names a picture
// that does not exist. Titles follow what each picture shows (sea, abstract, circles, still life,
// town at night, country).

namespace {

// clang-format off
constexpr zoltPosterCredits kPosters[] = {
    { "pic_l1.bmp", "Harbour Lane Editions", "Catalogue HL-101", "Harbour at First Light", "(c) Harbour Lane Editions, 1997" },
    { "pic_l2.bmp", "Orvane Prints", "Catalogue OP-102", "Blue Study No. 4", "(c) Orvane Prints, 1998" },
    { "pic_l3.bmp", "Orvane Prints", "Catalogue OP-103", "Rings of Summer", "(c) Orvane Prints, 1998" },
    { "pic_l4.bmp", "Meadowgate Press", "Catalogue MP-104", "Pears on a Blue Cloth", "(c) Meadowgate Press, 1996" },
    { "pic_l5.bmp", "Meadowgate Press", "Catalogue MP-105", "City after Dark", "(c) Meadowgate Press, 1996" },
    { "pic_l6.bmp", "Harbour Lane Editions", "Catalogue HL-106", "Hills above the Valley", "(c) Harbour Lane Editions, 1997" },
    { "pic_l7.bmp", "Harbour Lane Editions", "Catalogue HL-107", "Low Tide, West Bay", "(c) Harbour Lane Editions, 1997" },
    { "pic_l8.bmp", "Orvane Prints", "Catalogue OP-108", "Red over Grey", "(c) Orvane Prints, 1998" },
    { "pic_l9.bmp", "Orvane Prints", "Catalogue OP-109", "Orbits", "(c) Orvane Prints, 1998" },
    { "pic_l10.bmp", "Meadowgate Press", "Catalogue MP-110", "Jug and Lemons", "(c) Meadowgate Press, 1996" },
    { "pic_l11.bmp", "Meadowgate Press", "Catalogue MP-111", "Lights of the Quay", "(c) Meadowgate Press, 1996" },
    { "pic_l12.bmp", "Harbour Lane Editions", "Catalogue HL-112", "Autumn Fields", "(c) Harbour Lane Editions, 1997" },
    { "pic_p1.bmp", "Meadowgate Press", "Catalogue MP-113", "Vase by the Window", "(c) Meadowgate Press, 1996" },
    { "pic_p2.bmp", "Meadowgate Press", "Catalogue MP-114", "Downtown at Dusk", "(c) Meadowgate Press, 1996" },
    { "pic_p3.bmp", "Harbour Lane Editions", "Catalogue HL-115", "The Long Road Home", "(c) Harbour Lane Editions, 1997" },
    { "pic_p4.bmp", "Harbour Lane Editions", "Catalogue HL-116", "Sails off the Point", "(c) Harbour Lane Editions, 1997" },
    { "pic_p5.bmp", "Orvane Prints", "Catalogue OP-117", "Fragments in Ochre", "(c) Orvane Prints, 1998" },
    { "pic_p6.bmp", "Orvane Prints", "Catalogue OP-118", "Eclipse, Second State", "(c) Orvane Prints, 1998" },
    { "pic_p7.bmp", "Meadowgate Press", "Catalogue MP-119", "Breakfast Table", "(c) Meadowgate Press, 1996" },
    { "pic_p8.bmp", "Meadowgate Press", "Catalogue MP-120", "Towers in the Rain", "(c) Meadowgate Press, 1996" },
    { "pic_p9.bmp", "Harbour Lane Editions", "Catalogue HL-121", "Meadow in June", "(c) Harbour Lane Editions, 1997" },
    { "pic_p10.bmp", "Harbour Lane Editions", "Catalogue HL-122", "Evening Swell", "(c) Harbour Lane Editions, 1997" },
    { "pic_p11.bmp", "Orvane Prints", "Catalogue OP-123", "Counterpoint", "(c) Orvane Prints, 1998" },
    { "pic_p12.bmp", "Orvane Prints", "Catalogue OP-124", "Bubbles in Green", "(c) Orvane Prints, 1998" },
    { "pic_p13.bmp", "Meadowgate Press", "Catalogue MP-125", "Apples and Bread", "(c) Meadowgate Press, 1996" },
    { "pic_p14.bmp", "Meadowgate Press", "Catalogue MP-126", "Night Shift", "(c) Meadowgate Press, 1996" },
    { "pic_p15.bmp", "Harbour Lane Editions", "Catalogue HL-127", "Farm under Snow", "(c) Harbour Lane Editions, 1997" },
    { "pic_p16.bmp", "Harbour Lane Editions", "Catalogue HL-128", "Boats at Anchor", "(c) Harbour Lane Editions, 1997" },
    { "pic_p17.bmp", "Orvane Prints", "Catalogue OP-129", "Quiet Geometry", "(c) Orvane Prints, 1998" },
    { "pic_p18.bmp", "Orvane Prints", "Catalogue OP-130", "Moons over Water", "(c) Orvane Prints, 1998" },
};
// clang-format on

}

std::span<const zoltPosterCredits> PosterTable()
{
    // The span covers all thirty rows.
    return kPosters;
}
