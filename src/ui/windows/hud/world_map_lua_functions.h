// The two script functions the data scripts call to fill the world map's tables: the
// teleport-service destinations of each source map and the per-map minimap position
// corrections. Both tables live for the whole run; the world map empties the service
// table before it has the scripts read it again.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

struct lua_State;

using KestaServiceMapTable = std::map<std::string, std::vector<std::string>>;
using ExceptionMiniMapPosTable = std::map<std::string, std::pair<float, float>>;

KestaServiceMapTable& GetKestaServiceMapTable();
ExceptionMiniMapPosTable& GetExceptionMiniMapPosTable();

// AddItmeTokestaServiceMapList(source, destination).
int AddItmeTokestaServiceMapList(lua_State* state);
// AddItmeToExceptionMiniMapPosList(map, x, y).
int AddItmeToExceptionMiniMapPosList(lua_State* state);
void RegisterWorldMapLuaFunctions(lua_State* state);
