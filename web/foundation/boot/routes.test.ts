// @vitest-environment node
import { describe, expect, it } from "vitest";
import { appRouteFromPath, bootViewFor, isAppHost } from "./routes";

describe("appRouteFromPath", () => {
  it.each([
    ["/", null],
    ["", null],
    ["///", null],
    ["/track-record", "track-record"],
    ["/track-record//", "track-record"],
    ["/delete-account/", "delete-account"],
    ["/delete-account/x", null],
    ["/Track-Record", null],
  ])("%j -> %s", (path, route) => {
    expect(appRouteFromPath(path)).toBe(route);
  });
});

describe("isAppHost", () => {
  it.each([
    ["LOCALHOST.", true],
    ["127.0.0.1", true],
    ["app.zuvo.example..", true],
    ["android.zuvo.example", true],
    ["evil.example", false],
    ["localhost.evil.example", false],
  ])("%s -> %s", (host, expected) => {
    expect(isAppHost(host)).toBe(expected);
  });
});

describe("bootViewFor", () => {
  const desktop = { isWebBuild: false, isNativeShell: true, hostName: "localhost" };
  it.each([
    "/",
    "/delete-account",
    "/delete-account/",
    "/track-record",
  ])("the desktop program shows the terminal at %s", (path) => {
    expect(bootViewFor(appRouteFromPath(path), desktop)).toBe("terminal");
  });

  it("shows the web build's routes", () => {
    const web = { isWebBuild: true, isNativeShell: false, hostName: "app.zuvo.example" };
    expect(bootViewFor(appRouteFromPath("/delete-account/"), web)).toBe("delete-account");
    expect(bootViewFor(appRouteFromPath("/track-record"), web)).toBe("track-record");
    expect(bootViewFor(appRouteFromPath("/"), web)).toBe("terminal");
  });

  it("shows the delete-account page of another browser build only on the app's hosts", () => {
    const route = appRouteFromPath("/delete-account");
    expect(bootViewFor(route, { isWebBuild: false, isNativeShell: false, hostName: "localhost" })).toBe(
      "delete-account",
    );
    expect(bootViewFor(route, { isWebBuild: false, isNativeShell: false, hostName: "other.example" })).toBe(
      "terminal",
    );
  });
});
