// An article body as Markdown with the GitHub extensions. Raw HTML is dropped, links open outside
// only when they are http(s), and an image that fails to load is hidden.
import ReactMarkdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { MarkdownLink } from "../../foundation/ui";
import { httpUrl } from "../../shell/opener";

export function HidingImage({ src, alt, className }: { src: string; alt?: string; className?: string }) {
  const target = httpUrl(src);
  if (target === null) return null;
  return (
    <img
      src={target}
      alt={alt ?? ""}
      loading="lazy"
      className={className}
      onError={(event) => {
        event.currentTarget.hidden = true;
      }}
    />
  );
}

const COMPONENTS: Components = {
  a: ({ href, children }) => (
    <MarkdownLink href={href} className="text-sky-300 underline">
      {children}
    </MarkdownLink>
  ),
  img: ({ src, alt }) =>
    typeof src === "string" ? <HidingImage src={src} alt={alt} className="max-w-full" /> : null,
  table: ({ children }) => <table className="my-2 border-collapse text-left">{children}</table>,
  th: ({ children }) => <th className="border border-zinc-700 px-2 py-0.5">{children}</th>,
  td: ({ children }) => <td className="border border-zinc-800 px-2 py-0.5">{children}</td>,
};

export function ArticleMarkdown({ text }: { text: string }) {
  return (
    <div className="prose prose-invert prose-sm max-w-none" data-testid="article-body">
      <ReactMarkdown remarkPlugins={[remarkGfm]} skipHtml components={COMPONENTS}>
        {text}
      </ReactMarkdown>
    </div>
  );
}
