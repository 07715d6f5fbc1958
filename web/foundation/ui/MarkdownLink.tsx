// A link in rendered Markdown. Only an http(s) address stays a link, and it opens outside the page
// through the opener; anything else (javascript:, data:, a relative path) is kept as inert text.
import type { ReactNode } from "react";
import { httpUrl, openUrl } from "../../shell/opener";

export interface MarkdownLinkProps {
  href?: string;
  className?: string;
  children?: ReactNode;
}

export function MarkdownLink({ href, className, children }: MarkdownLinkProps) {
  const target = httpUrl(href);
  if (target === null) return <span data-testid="inert-link">{children}</span>;
  return (
    <a
      href={target}
      target="_blank"
      rel="noopener noreferrer"
      className={className}
      onClick={(event) => {
        event.preventDefault();
        openUrl(target).catch(() => {
          // A refusal of the opener leaves the page as it is.
        });
      }}
    >
      {children}
    </a>
  );
}
