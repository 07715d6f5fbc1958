import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  asset: {
    ai: {
      chip: "Zuvo AI",
      menuTitle: "Zuvo AI - {symbol}",
      select: "Elige un tipo de análisis",
      title: "Análisis Zuvo AI",
      recommended: "Recomendado",
      more: "Más análisis",
      run: "Ejecutar {label} sobre {symbol}",
      option: {
        overview: {
          label: "Visión general",
          description: "Análisis completo de todas las dimensiones clave",
        },
        technical: {
          label: "Análisis técnico",
          description: "Estructura de tendencia, RSI, MACD, soportes/resistencias, medias móviles",
        },
        "market-structure": {
          label: "Estructura de mercado",
          description: "Niveles de swing, rupturas de tendencia, Fair Value Gaps, niveles clave",
        },
        fundamentals: {
          label: "Análisis fundamental",
          description: "Ingresos, márgenes, flujo de caja, calidad del balance",
        },
        valuation: {
          label: "Análisis de valoración",
          description: "P/E, EV/EBITDA, DCF, comparación con pares, valor razonable",
        },
        "trading-setup": {
          label: "Plan de trading",
          description: "Zonas de entrada/salida, stop-loss, ratio R:R",
        },
        risk: {
          label: "Evaluación de riesgo",
          description: "Escenarios bajistas, VaR, caída máxima, catalizadores",
        },
        earnings: {
          label: "Análisis de resultados",
          description: "BPA por encima/debajo, previsiones, revisiones de estimaciones",
        },
        "analyst-consensus": {
          label: "Consenso de analistas",
          description: "Reparto compra/venta, precios objetivo, cambios de recomendación",
        },
        "market-context": {
          label: "Contexto de mercado",
          description: "Rotación sectorial, régimen macro, fuerza relativa",
        },
        performance: {
          label: "Revisión de rendimiento",
          description: "Rentabilidad por plazos, caída, Sharpe, comparación con índice",
        },
        "crypto-market": {
          label: "Dinámica de mercado",
          description: "Oferta on-chain, dominancia, flujos de exchanges, actividad de ballenas",
        },
        "order-flow": {
          label: "Análisis del flujo de órdenes",
          description: "Profundidad, zonas de liquidez, desequilibrio compra/venta, señales de spoofing",
        },
        "forex-macro": {
          label: "Análisis macro",
          description: "Diferenciales de tipos, política de bancos centrales, carry trade",
        },
        "supply-demand": {
          label: "Oferta y demanda",
          description: "Inventarios, producción, patrones estacionales, curva de futuros",
        },
      },
      primary: {
        overview: "Analizar visión general",
        technical: "Analizar técnicos",
        "market-structure": "Analizar estructura",
        fundamentals: "Analizar fundamentales",
        valuation: "Analizar valoración",
        "trading-setup": "Analizar plan de trading",
        risk: "Analizar riesgo",
        earnings: "Analizar resultados",
        "analyst-consensus": "Analizar consenso",
        "market-context": "Analizar contexto",
        performance: "Analizar rendimiento",
        "crypto-market": "Analizar on-chain",
        "order-flow": "Analizar flujo de órdenes",
        "forex-macro": "Analizar macro",
        "supply-demand": "Analizar oferta/demanda",
      },
    },
    header: {
      menuNoRoom: "No hay espacio para abrir aquí el menú de Zuvo AI. Haz el panel más alto.",
    },
  },
};
