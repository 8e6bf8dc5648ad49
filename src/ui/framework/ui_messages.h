// The window message numbers carried by UIWindow::SendMsg and the command ids that
// several windows share. Numbers no name covers belong to single window classes.
#pragma once

// Window messages.
enum {
    UIM_DEFAULT = 0,
    UIM_CANCEL = 1,
    UIM_CHECKBOX_NOTIFY = 2,
    UIM_KEYPAGEUP = 3,
    UIM_KEYPAGEDOWN = 4,
    UIM_COMMAND = 6,
    UIM_VSCROLL = 7,
    UIM_HSCROLL = 8,
    UIM_PAGEUP = 9,
    UIM_PAGEDOWN = 10,
    UIM_SCROLLLEFT = 11,
    UIM_SCROLLRIGHT = 12,
    UIM_DRAG_BEGIN = 13,
    UIM_RESIZE_DRAG = 14,
    UIM_CHATTEXT = 15,
    UIM_CHATSHOWN = 16,
    UIM_LOADINGTEXT = 17, // a: the loading bar's percentage
    UIM_SELECTPREV = 18,
    UIM_SELECTNEXT = 19,
    UIM_KEYLEFT = 20,
    UIM_KEYRIGHT = 21,
    UIM_TAB_CHANGED = 22,
    UIM_REFRESHITEMS = 23,
    UIM_SHOWITEMINFO = 24,
    UIM_ADDTEXT = 29,
    UIM_COMBO_ADDROW = 31,
    UIM_BINDRECTINFO = 34,
    UIM_ADDCHATLINE = 37,
    UIM_COMBO_SELCHANGE = 39,
    UIM_SETSELECTION = 40,
    UIM_USESHORTCUT = 41,
    UIM_CHATROOM_CLEARMEMBERS = 43,
    UIM_CHATROOM_ADDMEMBER = 44,
    UIM_CHATROOM_REMOVEMEMBER = 45,
    UIM_CHATROOM_SETROLE = 46,
    UIM_MENUCOMMAND = 48,
    UIM_MEMBERMENU = 49,
    UIM_MEMBERRCLICK = 49,
    UIM_CHATROOM_BINDRECT = 53,
    UIM_REPLACETEXT = 57,
    UIM_COMBO_SHOWROW = 57,
    UIM_UPDATE = 60,
    UIM_SETCANDIDATES = 65,
    UIM_SETCOMPOSITION = 66,
    UIM_SETTEXTFORMAT = 67,
    UIM_SETSKILLUSE = 68,
    UIM_SETINVITER = 74,
    UIM_MONSTERINFO = 79,
    UIM_SETRESULTMSG = 80,
    UIM_SETNUMBER = 81,
    UIM_SHOWCANCEL = 88,
    UIM_SHOWEXIT = 89,
    UIM_NODE_DBLCLK = 97,
    UIM_LINKCLICK = 98,
    UIM_TEXTBUTTON_RCLICK = 99,
    UIM_BMPBUTTON_CLICK = 100,
    UIM_BMPBUTTON_RCLICK = 101,
    UIM_NODE_PRESS = 107,
    UIM_NODE_HOVER = 108,
    UIM_NODE_DROP = 109,
    UIM_ADDCHATLINE2 = 115,
    UIM_COMBO_SETTARGET = 83,
    UIM_REDRAWN = 116,
    UIM_RESTORESTATE = 123,
    UIM_COMBO_DBLCLK = 124,
    UIM_REPLAYSEEK = 125,
    UIM_TAG_CLICK = 148,
    UIM_INSERTNAVILINK = 153,
    UIM_WHISPERBROADCAST = 154,
    UIM_SETRESULTMODE = 156,
    UIM_LOCKTEXT = 157,
    UIM_ISTEXTLOCKED = 158,
    // A key press for the focused window: a = virtual key, b = key data.
    UIM_KEYDOWN = 256,
};

// What a focused window answers to UIM_KEYDOWN when it used the key itself.
constexpr int kUIKeyTaken = 3;

// Command ids carried by UIM_COMMAND (a) that more than one window uses.
enum {
    CMD_OK = 173,
    CMD_CANCEL = 174,
    CMD_CONNECT = 175,
    CMD_YES = 176,
    CMD_NO = 177,
    CMD_CLOSE = 190,
    CMD_MINIMIZE = 191,
    CMD_CHECKBOX = 202,
    CMD_EXIT = 210,
    CMD_HOVER = 260,
    CMD_SEARCH = 310,
    CMD_SELECT_NAME = 336,
    CMD_CHATNAMEPICK = 336,
    CMD_LINK_URL = 426,
    CMD_LINK_NAVI = 427,
    CMD_LINK_ITEM = 453,
    CMD_NORMALMB_ANSWER = 477,
};

// The text inputs that take an item link on Shift+click.
enum {
    CTRL_WHISPER_INPUT = 479,
    CTRL_MAIL_BODY = 480,
    CTRL_NPC_TEXT_INPUT = 481,
    CTRL_CHAT_LINE = 482,
    CTRL_CHATROOM_INPUT = 483,
    CTRL_MAIL_READ_BODY = 493,
};

// No window id: the default id of every window and control; windows ignore it as a command.
constexpr int WID_NONE = 559;
