#pragma once
#include "Graphics/Color.h"
#include "UI/NavigationBar.h"
#include "UI/TabBar.h"

// The application's own colours and bar measures, named for what they are
// for, so that every screen draws the same grey for the same purpose. A colour
// that only one screen wears stays with that screen.
namespace HouseColors {

// Titles, values and body text.
inline constexpr gfx::Color text = gfx::Color::rgb(51, 51, 51);
// Text of second rank: hints, labels before values, buttons not chosen.
inline constexpr gfx::Color secondaryText = gfx::Color::rgb(102, 102, 102);
// Text of third rank: dates, senders, empty-list texts and what is cancelled
// or not yet active.
inline constexpr gfx::Color faintText = gfx::Color::rgb(153, 153, 153);
// A project's name, and the row titles of the project side's own project.
inline constexpr gfx::Color projectTitle = gfx::Color::rgb(59, 51, 51);

// Behind lists, between their cards and under plain pages.
inline constexpr gfx::Color listBackground = gfx::Color::rgb(239, 239, 239);
// Separator lines and the borders of fields, chips and pictures.
inline constexpr gfx::Color line = gfx::Color::rgb(199, 199, 199);
// Light separators and section bands; also the text of what cannot be chosen.
inline constexpr gfx::Color lightLine = gfx::Color::rgb(236, 236, 236);

// Tab bars, navigation bars, selected buttons and the main action of a page.
inline constexpr gfx::Color themeRed = gfx::Color::rgb(233, 79, 63);
// The navigation bar of the sign-in flow's later pages, of the investment
// preferences and of project details opened from a meeting.
inline constexpr gfx::Color alternateBarRed = gfx::Color::rgb(229, 63, 65);
// What is chosen or being edited, and the city picker's buttons and title.
inline constexpr gfx::Color highlight = gfx::Color::rgb(255, 160, 48);
// A project's second action beside a theme-red one: arranging a meeting and
// opening the business plan.
inline constexpr gfx::Color actionOrange = gfx::Color::rgb(243, 154, 52);
// The chat's emotion and extras panels.
inline constexpr gfx::Color chatPanel = gfx::Color::rgb(240, 242, 247);

} // namespace HouseColors

// The bars the screens lay their views out around, in points.
namespace HouseMeasures {

// The navigation bar with the status bar above it: where a screen under a bar starts.
inline constexpr double navigationBarBottom = ui::NavigationBar::kHeight;
inline constexpr double tabBarHeight = ui::TabBar::kHeight;
// The row of mode or list buttons a tab keeps under its navigation bar.
inline constexpr double switchBarHeight = 40;

} // namespace HouseMeasures
