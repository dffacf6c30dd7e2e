#pragma once
// Resource numbers of the launcher.

// Icons
#define IDI_NIMBAR 107        // application icon, large form
#define IDI_NIMBAR_SMALL 108  // application icon, small form
#define IDI_FOLDER_OPEN 110   // main menu: open submenu
#define IDI_FOLDER_CLOSED 111 // main menu: closed submenu
#define IDI_MENU_SKIN 112     // internal menu: Select Skin
#define IDI_MENU_REFRESH 113  // internal menu: Refresh
#define IDI_MENU_EXIT 114     // internal menu: Exit
#define IDI_MENU_ABOUT 115    // internal menu: About
#define IDI_MENU_EDIT 116     // internal menu: Edit Command
#define IDI_MENU_CHECK 117    // internal menu: check mark
#define IDI_GENERIC 118       // main menu: generic command; run dialog default
#define IDI_MENU_LANGUAGE 135 // internal menu: Language

// The run dialog
#define IDD_RUN_DIALOG 130
#define IDC_RUN_COMBO 131
#define IDC_RUN_EXECUTE 132
#define IDC_RUN_PREVIEW 133
#define IDC_RUN_ICON 134

// Dialogs
#define IDD_ABOUT 103 // the About box
// About box controls
#define IDC_ABOUT_EMAIL 1001 // the e-mail line
#define IDC_ABOUT_CLOSE 1002 // the "X" button
#define IDC_ABOUT_WEB 1003   // the web address button
