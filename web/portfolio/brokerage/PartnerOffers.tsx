// Partner offers for opening a new account, under the connect card while nothing is linked.
import { useEffect, useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import type { AffiliatePartnersApi } from "./api";
import { httpsOnly } from "./store";
import type { PartnerOffer } from "./types";

export interface PartnerOffersDeps {
  api: AffiliatePartnersApi;
  /** Opens an address in the system browser. */
  open(url: string): Promise<void>;
}

const isOffer = (value: unknown): value is PartnerOffer => {
  const o = value as Partial<PartnerOffer> | null;
  return typeof o?.slug === "string" && o.slug !== "" && typeof o.displayName === "string";
};

export function PartnerOffers({ api, open }: PartnerOffersDeps) {
  const t = useT();
  const [partners, setPartners] = useState<PartnerOffer[]>([]);
  const clicking = useRef(false);

  useEffect(() => {
    let live = true;
    api.getPartners().then(
      (list) => {
        if (live) setPartners(list.filter(isOffer));
      },
      // An offer list that did not load is simply not shown.
      () => {},
    );
    return () => {
      live = false;
    };
  }, [api]);

  const choose = async (slug: string) => {
    if (clicking.current) return;
    clicking.current = true;
    try {
      const { url } = await api.recordClick(slug);
      // Only a secure web page leaves the window; any other scheme from the service opens nothing.
      const target = httpsOnly(url);
      if (target !== null) await open(target);
    } catch {
      // The offer stays on screen; a click that failed has nothing to report.
    } finally {
      clicking.current = false;
    }
  };

  if (partners.length === 0) return null;
  return (
    <div data-testid="partner-offers" className="mt-3 text-xs">
      <h4 className="mb-1.5 font-medium text-zinc-400">{t("brokerage.openTitle")}</h4>
      <ul className="flex flex-col gap-2">
        {partners.map((p) => (
          <li key={p.slug} className="rounded border border-zinc-800 bg-zinc-900/40 p-2.5">
            <div className="flex items-center justify-between gap-2">
              <span className="font-medium text-zinc-100">{p.displayName}</span>
              {p.assetClass && <span className="text-[10px] text-zinc-500">{p.assetClass}</span>}
            </div>
            <button
              type="button"
              onClick={() => void choose(p.slug)}
              className="mt-2 rounded border border-zinc-700 px-2 py-1 text-zinc-200 hover:bg-zinc-800"
            >
              {t("brokerage.openWith", { name: p.displayName })}
            </button>
            {p.disclosure && <p className="mt-1.5 text-[10px] text-zinc-500">{p.disclosure}</p>}
          </li>
        ))}
      </ul>
    </div>
  );
}
