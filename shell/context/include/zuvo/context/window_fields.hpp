#pragma once
// The one list of a window's settings: `WindowSettings` declares its members from it, and the
// context generator reads config/app.json through it (every key written out, none unknown).
// A new setting is one line here plus its key in the JSON file.
//
// FIELD(name, C++ type, how the source writes it); the third column names the generator's reader
// of that kind of value.

#define ZUVO_WINDOW_SETTINGS(FIELD)                                           \
  FIELD(label, std::string, text)                                             \
  FIELD(create, bool, boolean)                                                \
  FIELD(url, WindowUrl, windowUrl)                                            \
  FIELD(userAgent, std::optional<std::string>, optText)                       \
  FIELD(dragDropEnabled, bool, boolean)                                       \
  FIELD(center, bool, boolean)                                                \
  FIELD(x, std::optional<double>, optNum)                                     \
  FIELD(y, std::optional<double>, optNum)                                     \
  FIELD(width, double, num)                                                   \
  FIELD(height, double, num)                                                  \
  FIELD(minWidth, std::optional<double>, optNum)                              \
  FIELD(minHeight, std::optional<double>, optNum)                             \
  FIELD(maxWidth, std::optional<double>, optNum)                              \
  FIELD(maxHeight, std::optional<double>, optNum)                             \
  FIELD(preventOverflow, std::optional<bool>, optBoolean)                     \
  FIELD(resizable, bool, boolean)                                             \
  FIELD(maximizable, bool, boolean)                                           \
  FIELD(minimizable, bool, boolean)                                           \
  FIELD(closable, bool, boolean)                                              \
  FIELD(title, std::string, text)                                             \
  FIELD(fullscreen, bool, boolean)                                            \
  FIELD(focus, bool, boolean)                                                 \
  FIELD(focusable, bool, boolean)                                             \
  FIELD(transparent, bool, boolean)                                           \
  FIELD(maximized, bool, boolean)                                             \
  FIELD(visible, bool, boolean)                                               \
  FIELD(decorations, bool, boolean)                                           \
  FIELD(alwaysOnBottom, bool, boolean)                                        \
  FIELD(alwaysOnTop, bool, boolean)                                           \
  FIELD(visibleOnAllWorkspaces, bool, boolean)                                \
  FIELD(contentProtected, bool, boolean)                                      \
  FIELD(skipTaskbar, bool, boolean)                                           \
  FIELD(windowClassname, std::optional<std::string>, optText)                 \
  FIELD(theme, std::optional<Theme>, optTheme)                                \
  FIELD(titleBarStyle, TitleBarStyle, titleBarStyle)                          \
  FIELD(trafficLightPosition, std::optional<LogicalPosition>, optPosition)    \
  FIELD(hiddenTitle, bool, boolean)                                           \
  FIELD(acceptFirstMouse, bool, boolean)                                      \
  FIELD(tabbingIdentifier, std::optional<std::string>, optText)               \
  FIELD(additionalBrowserArgs, std::optional<std::string>, optText)           \
  FIELD(shadow, bool, boolean)                                                \
  FIELD(windowEffects, std::optional<Json>, optJsonValue)                     \
  FIELD(incognito, bool, boolean)                                             \
  FIELD(parent, std::optional<std::string>, optText)                          \
  FIELD(proxyUrl, std::optional<std::string>, optText)                        \
  FIELD(zoomHotkeysEnabled, bool, boolean)                                    \
  FIELD(browserExtensionsEnabled, bool, boolean)                              \
  FIELD(useHttpsScheme, bool, boolean)                                        \
  FIELD(devtools, std::optional<bool>, optBoolean)                            \
  FIELD(backgroundColor, std::optional<Color>, optColor)                      \
  FIELD(backgroundThrottling, std::optional<BackgroundThrottling>, optThrottling) \
  FIELD(javascriptDisabled, bool, boolean)                                    \
  FIELD(allowLinkPreview, bool, boolean)                                      \
  FIELD(disableInputAccessoryView, bool, boolean)                             \
  FIELD(dataDirectory, std::optional<std::string>, optText)                   \
  FIELD(dataStoreIdentifier, std::optional<DataStoreId>, optUuid)             \
  FIELD(scrollBarStyle, ScrollBarStyle, scrollBarStyle)
