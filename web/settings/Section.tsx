// The two frames of the settings page: a card of the top row and a titled section below it.
import type { ReactNode } from "react";

export function Card({ title, testId, children }: { title: string; testId: string; children: ReactNode }) {
  return (
    <section
      data-testid={testId}
      aria-label={title}
      className="flex flex-col gap-2 rounded-lg border border-zinc-800 bg-zinc-950 p-4"
    >
      <h2 className="text-xs font-semibold tracking-wide text-zinc-500 uppercase">{title}</h2>
      {children}
    </section>
  );
}

export function Section({
  heading,
  testId,
  children,
}: {
  heading: string;
  testId: string;
  children: ReactNode;
}) {
  return (
    <section data-testid={testId} className="flex flex-col gap-2 border-t border-zinc-800 pt-5">
      <h2 className="text-sm font-semibold text-zinc-100">{heading}</h2>
      {children}
    </section>
  );
}
