// A note as Markdown (GitHub-flavoured). Notes are plain user text: raw HTML is dropped, images show
// as their alt text (a remote image would tell its host who reads the note), and only http and
// https links survive, opened outside the page through the opener.
import { memo } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { MarkdownLink } from "../../foundation/ui";
import { httpUrl } from "../../shell/opener";

const COMPONENTS: Components = {
  a: ({ href, children }) => (
    <MarkdownLink href={href} className="text-sky-400 underline">
      {children}
    </MarkdownLink>
  ),
  img: ({ alt }) => (alt ? <span>{alt}</span> : null),
  table: ({ children }) => (
    <div className="overflow-x-auto">
      <table className="border-collapse text-xs [&_td]:border [&_td]:border-stone-700 [&_td]:px-2 [&_th]:border [&_th]:border-stone-700 [&_th]:px-2">
        {children}
      </table>
    </div>
  ),
};

export const NoteMarkdown = memo(function NoteMarkdown({ content }: { content: string }) {
  return (
    <div className="zuvo-note-md break-words text-sm text-stone-200 [&_ol]:list-decimal [&_ol]:pl-5 [&_p]:my-1 [&_ul]:list-disc [&_ul]:pl-5">
      <Markdown
        remarkPlugins={[remarkGfm]}
        skipHtml
        urlTransform={(url) => httpUrl(url) ?? ""}
        components={COMPONENTS}
      >
        {content}
      </Markdown>
    </div>
  );
});
