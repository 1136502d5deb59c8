#pragma once

#include <array>

// The help file's topic numbers: F1 opens the topic of the window, dialog, menu or menu item in
// use. The help file holds one topic for each.
inline constexpr int kHelpIntroduction = 1;
inline constexpr int kHelpFileMenu = 12;
inline constexpr int kHelpInfoMenu = 13;
inline constexpr int kHelpWindowMenu = 14;
inline constexpr int kHelpHelpMenu = 15;
inline constexpr int kHelpMap = 16;
inline constexpr int kHelpStationList = 17;
inline constexpr int kHelpRouteList = 18;
inline constexpr int kHelpTrainList = 19;
inline constexpr int kHelpReadCSVFileDialog = 20;
inline constexpr int kHelpConfigDialog = 21;
inline constexpr int kHelpSearchDialog = 22;
inline constexpr int kHelpStationDialog = 23;
// The version dialog is described with the help menu that opens it.
inline constexpr int kHelpVersionDialog = kHelpHelpMenu;

// Every topic the program opens.
inline constexpr std::array<int, 13> kHelpTopics = {
    kHelpIntroduction,      kHelpFileMenu,     kHelpInfoMenu,
    kHelpWindowMenu,        kHelpHelpMenu,     kHelpMap,
    kHelpStationList,       kHelpRouteList,    kHelpTrainList,
    kHelpReadCSVFileDialog, kHelpConfigDialog, kHelpSearchDialog,
    kHelpStationDialog};
