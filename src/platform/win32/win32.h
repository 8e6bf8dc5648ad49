// Everything of the Windows-shaped base layer in one include.
#pragma once

#include "platform/win32/clipboard.h"
#include "platform/win32/code_page.h"
#include "platform/win32/kernel_object.h"
#include "platform/win32/message_box.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_shell.h"
#include "platform/win32/win_thread.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_types.h"
#include "platform/win32/win_window.h"
