import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, type MockInstance, vi } from "vitest";
import type { AuthResponse, User } from "../types";

const requests = vi.hoisted(() => ({
  loginRequest: vi.fn<(email: string, password: string) => Promise<AuthResponse>>(),
  registerRequest: vi.fn<(email: string, password: string, name?: string) => Promise<AuthResponse>>(),
  logoutRequest: vi.fn(),
  forgotPasswordRequest: vi.fn<(email: string) => Promise<void>>(),
  getMeRequest: vi.fn<(token: string) => Promise<User>>(),
  deleteAccountRequest: vi.fn(),
  addEmailRequest: vi.fn<(token: string, email: string) => Promise<Partial<User>>>(),
}));
vi.mock("./requests", () => requests);

import { analytics } from "../../telemetry";
import { useAuthStore } from "../authStore";
import { AddEmailBanner, APPLE_PLACEHOLDER_EMAIL_DOMAIN } from "./AddEmailBanner";
import { AuthModalHost, openAuthModal } from "./AuthModalHost";
import { ForgotPasswordForm } from "./ForgotPasswordForm";
import { LoginForm } from "./LoginForm";
import { RegisterForm } from "./RegisterForm";

const user: User = { id: "u-1", email: "ann@example.com", role: "USER", createdAt: "2026-01-01T00:00:00Z" };
const httpError = (status: number) => Object.assign(new Error(`Request failed: ${status}`), { status });

const initial = useAuthStore.getState();

let track: MockInstance<typeof analytics.track>;

beforeEach(() => {
  useAuthStore.setState(initial, true);
  for (const fn of Object.values(requests)) fn.mockReset();
  track = vi.spyOn(analytics, "track").mockImplementation(() => {});
});

describe("usage events of the forms", () => {
  it.each([
    [
      "login",
      () => <LoginForm onSwitchToRegister={vi.fn()} onForgotPassword={vi.fn()} />,
      "Sign in with email",
    ],
    ["register", () => <RegisterForm onSwitchToLogin={vi.fn()} />, "Sign up with email"],
  ] as const)("records the e-mail method chosen on the %s form", async (mode, form, label) => {
    const ui = userEvent.setup();
    render(form());
    expect(track).not.toHaveBeenCalled();
    await ui.click(screen.getByRole("button", { name: label }));
    expect(track.mock.calls).toEqual([["auth_method_selected", { method: "email", mode }]]);
  });
});

async function openEmailLogin() {
  const ui = userEvent.setup();
  render(<LoginForm onSwitchToRegister={vi.fn()} onForgotPassword={vi.fn()} />);
  await ui.click(screen.getByRole("button", { name: "Sign in with email" }));
  return ui;
}

describe("LoginForm", () => {
  it("keeps the button disabled without a password and says so once the field was left", async () => {
    const ui = await openEmailLogin();
    const submit = screen.getByRole("button", { name: "Sign In" });
    await ui.type(screen.getByLabelText("Email"), "ann@example.com");
    expect(submit).toBeDisabled();
    expect(screen.queryByText("Password is required")).toBeNull();
    await ui.click(screen.getByLabelText("Password"));
    await ui.tab();
    expect(screen.getByText("Password is required")).toBeInTheDocument();
    expect(submit).toBeDisabled();
  });

  it("shows an invalid e-mail after the field was left", async () => {
    const ui = await openEmailLogin();
    await ui.type(screen.getByLabelText("Email"), "ann.example.com");
    await ui.tab();
    expect(screen.getByText("Enter a valid email address")).toBeInTheDocument();
  });

  it("shows a refused password, keeps what was typed, and clears the text on the next edit", async () => {
    requests.loginRequest.mockRejectedValue(httpError(401));
    const ui = await openEmailLogin();
    await ui.type(screen.getByLabelText("Email"), "ann@example.com");
    await ui.type(screen.getByLabelText("Password"), "wrong-one");
    await ui.click(screen.getByRole("button", { name: "Sign In" }));

    expect(await screen.findByRole("alert")).toHaveTextContent("Invalid email or password");
    expect(requests.loginRequest).toHaveBeenCalledWith("ann@example.com", "wrong-one");
    expect(screen.getByLabelText("Email")).toHaveValue("ann@example.com");
    expect(screen.getByLabelText("Password")).toHaveValue("wrong-one");

    await ui.type(screen.getByLabelText("Password"), "!");
    expect(screen.queryByText("Invalid email or password")).toBeNull();
  });

  it("shows the rate-limit text for a 429", async () => {
    requests.loginRequest.mockRejectedValue(httpError(429));
    const ui = await openEmailLogin();
    await ui.type(screen.getByLabelText("Email"), "ann@example.com");
    await ui.type(screen.getByLabelText("Password"), "pw");
    await ui.click(screen.getByRole("button", { name: "Sign In" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Too many attempts. Please try again later.");
  });

  it("toggles the password between hidden and shown", async () => {
    const ui = await openEmailLogin();
    const field = screen.getByLabelText("Password");
    expect(field).toHaveAttribute("type", "password");
    await ui.click(screen.getByRole("button", { name: "Show password" }));
    expect(field).toHaveAttribute("type", "text");
    await ui.click(screen.getByRole("button", { name: "Hide password" }));
    expect(field).toHaveAttribute("type", "password");
  });

  it("hands the typed e-mail to the forgotten-password link", async () => {
    const ui = userEvent.setup();
    const onForgot = vi.fn();
    render(<LoginForm onSwitchToRegister={vi.fn()} onForgotPassword={onForgot} />);
    await ui.click(screen.getByRole("button", { name: "Sign in with email" }));
    await ui.type(screen.getByLabelText("Email"), "ann@example.com");
    await ui.click(screen.getByRole("button", { name: "Forgot password?" }));
    expect(onForgot).toHaveBeenCalledWith("ann@example.com");
  });
});

describe("RegisterForm", () => {
  async function openEmailRegister() {
    const ui = userEvent.setup();
    render(<RegisterForm onSwitchToLogin={vi.fn()} />);
    await ui.click(screen.getByRole("button", { name: "Sign up with email" }));
    return ui;
  }

  it("refuses a 7-character password once the field was left", async () => {
    const ui = await openEmailRegister();
    await ui.type(screen.getByLabelText("Email"), "ann@example.com");
    expect(screen.getByText("At least 8 characters")).toBeInTheDocument();
    await ui.type(screen.getByLabelText("Password"), "1234567");
    await ui.type(screen.getByLabelText("Confirm password"), "1234567");
    expect(screen.getByText("Password must be at least 8 characters")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Create Account" })).toBeDisabled();
  });

  it("shows a mismatched confirmation", async () => {
    const ui = await openEmailRegister();
    await ui.type(screen.getByLabelText("Password"), "12345678");
    await ui.type(screen.getByLabelText("Confirm password"), "12345679");
    await ui.tab();
    expect(screen.getByText("Passwords do not match")).toBeInTheDocument();
  });

  it("registers with the trimmed name and shows a taken e-mail", async () => {
    requests.registerRequest.mockRejectedValue(httpError(409));
    const ui = await openEmailRegister();
    await ui.type(screen.getByLabelText("Name (optional)"), "  Ann  ");
    await ui.type(screen.getByLabelText("Email"), "ann@example.com");
    await ui.type(screen.getByLabelText("Password"), "long-password");
    await ui.type(screen.getByLabelText("Confirm password"), "long-password");
    await ui.click(screen.getByRole("button", { name: "Create Account" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Email already registered");
    expect(requests.registerRequest).toHaveBeenCalledWith("ann@example.com", "long-password", "Ann");
  });

  it("sends no name when the field is blank", async () => {
    requests.registerRequest.mockResolvedValue({ accessToken: "a", refreshToken: "r", user });
    const ui = await openEmailRegister();
    await ui.type(screen.getByLabelText("Email"), "ann@example.com");
    await ui.type(screen.getByLabelText("Password"), "long-password");
    await ui.type(screen.getByLabelText("Confirm password"), "long-password");
    await ui.click(screen.getByRole("button", { name: "Create Account" }));
    await vi.waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    expect(requests.registerRequest).toHaveBeenCalledWith("ann@example.com", "long-password", undefined);
  });
});

describe("ForgotPasswordForm", () => {
  it("starts with the e-mail from the login form and confirms the request", async () => {
    requests.forgotPasswordRequest.mockResolvedValue();
    const ui = userEvent.setup();
    render(<ForgotPasswordForm onSwitchToLogin={vi.fn()} initialEmail="ann@example.com" />);
    expect(screen.getByLabelText("Email")).toHaveValue("ann@example.com");
    await ui.click(screen.getByRole("button", { name: "Send reset link" }));
    expect(await screen.findByText("Check your email for the reset link.")).toBeInTheDocument();
    expect(requests.forgotPasswordRequest).toHaveBeenCalledWith("ann@example.com");
  });

  it("keeps the form and shows the failure", async () => {
    requests.forgotPasswordRequest.mockRejectedValue(httpError(429));
    const ui = userEvent.setup();
    render(<ForgotPasswordForm onSwitchToLogin={vi.fn()} />);
    const submit = screen.getByRole("button", { name: "Send reset link" });
    expect(submit).toBeDisabled();
    await ui.type(screen.getByLabelText("Email"), "ann@example.com");
    await ui.click(submit);
    expect(await screen.findByRole("alert")).toHaveTextContent("Too many attempts. Please try again later.");
    expect(screen.getByLabelText("Email")).toHaveValue("ann@example.com");
  });
});

describe("AuthModalHost", () => {
  it("opens the login form on request and closes after a successful sign-in", async () => {
    requests.loginRequest.mockResolvedValue({ accessToken: "a", refreshToken: "r", user });
    const ui = userEvent.setup({ delay: null });
    render(<AuthModalHost />);
    expect(screen.queryByRole("dialog")).toBeNull();

    act(() => openAuthModal("login"));
    const dialog = await screen.findByRole("dialog");
    expect(dialog).toHaveAccessibleName("Sign in to Zuvo Terminal");
    await ui.type(screen.getByLabelText("Email"), "ann@example.com");
    await ui.type(screen.getByLabelText("Password"), "right-one");
    await ui.click(screen.getByRole("button", { name: "Sign In" }));
    // On a busy machine the sign-in and what follows it can outlast the default second.
    await vi.waitFor(() => expect(screen.queryByRole("dialog")).toBeNull(), { timeout: 5000 });
  });

  it.each([
    [{ mode: "register" }],
    [{ mode: "other" }],
    [undefined],
  ])("opens registration for %j", async (detail) => {
    render(<AuthModalHost />);
    act(() => {
      window.dispatchEvent(new CustomEvent("open-auth-modal", { detail }));
    });
    expect(await screen.findByRole("dialog")).toHaveAccessibleName("Create your account");
    expect(screen.getByLabelText("Confirm password")).toBeInTheDocument();
    act(() => {
      window.dispatchEvent(new Event("close-auth-modal"));
    });
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("AddEmailBanner", () => {
  const appleUser: User = { ...user, email: ` Someone@${APPLE_PLACEHOLDER_EMAIL_DOMAIN.toUpperCase()} ` };

  it("is shown only to accounts with the placeholder address", () => {
    useAuthStore.setState({ isAuthenticated: true, user, accessToken: "a" });
    const { unmount } = render(<AddEmailBanner />);
    expect(screen.queryByText("Add an email address so you can recover your account.")).toBeNull();
    unmount();
    useAuthStore.setState({ user: appleUser });
    render(<AddEmailBanner />);
    expect(screen.getByText("Add an email address so you can recover your account.")).toBeInTheDocument();
  });

  it("explains a taken address and confirms a saved one", async () => {
    useAuthStore.setState({ isAuthenticated: true, user: appleUser, accessToken: "a" });
    requests.addEmailRequest.mockRejectedValueOnce(httpError(409));
    requests.addEmailRequest.mockResolvedValueOnce({ email: "ann@example.com" });
    requests.getMeRequest.mockResolvedValue({ ...user });
    const ui = userEvent.setup();
    render(<AddEmailBanner />);
    const field = screen.getByLabelText("you@example.com");
    await ui.type(field, " ann@example.com ");
    await ui.click(screen.getByRole("button", { name: "Save" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "That email already has an account. Sign in with it, then link Apple in Settings.",
    );
    expect(track).not.toHaveBeenCalled();
    await ui.click(screen.getByRole("button", { name: "Save" }));
    expect(await screen.findByText("Check your inbox to confirm your email.")).toBeInTheDocument();
    expect(track.mock.calls).toEqual([["add_email_saved"]]);
    expect(requests.addEmailRequest).toHaveBeenLastCalledWith("a", "ann@example.com");
    expect(useAuthStore.getState().user?.email).toBe("ann@example.com");
  });
});
